// One-line reports into the library's dump log, for a client that writes its
// own lines among the library's dumps.
//
// C++ interface: the client must be built with the same C++ standard library
// ABI as the library (a client with another std::string ABI fails to link).
#ifndef ZVTLHOST_DIAGNOSTICS_H
#define ZVTLHOST_DIAGNOSTICS_H

#include <string>

#include "zvtlhost/Export.h"

// "(InDev )" + the printer column + text, at level 0, to the dump log's
// callback (or standard output). Threads: any thread, but not from inside a
// log callback: a line written there is delivered with the next dump.
ZVTL_API void TLBpub_showMediaInputItem(const std::string& text, const std::string& printer);

// "(OutDev)" + the printer column + text, at level 0. Threads: as above.
ZVTL_API void TLBpub_showMediaOutputItem(const std::string& text, const std::string& printer);

#endif
