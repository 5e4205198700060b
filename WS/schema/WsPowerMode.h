// The power mode a printer's Discovery document announces. The web-service
// back-end is its only producer; it has no text table.
#ifndef ZVTL_WS_WSPOWERMODE_H
#define ZVTL_WS_WSPOWERMODE_H

#include <cstdint>

enum PowerMode : int32_t {
    PowerModeUnlisted = 0,  // a code outside the schema's list
    PowerModeOnline = 1,
    PowerModePowerSave = 2,
    PowerModeNotStated = 3,  // the document names no usable power mode
    PowerModeSystemCrashed = 8,
};

#endif
