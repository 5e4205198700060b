// The media-system identifiers that job and page records name (input and
// output ids, the folding style chosen for a job and its configuration) with
// their texts; the media system owns them.
#ifndef ZVTL_PRINTER_JOBMEDIATYPES_H
#define ZVTL_PRINTER_JOBMEDIATYPES_H

#include "printer/media/IMediaSystemTypes.h"
#include "printer/media/MediaSystemText.h"
#include "printer/media/OutputDeviceText.h"

#endif
