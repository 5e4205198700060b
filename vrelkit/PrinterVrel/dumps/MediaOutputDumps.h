// Dumps of the output side of the media system: an output device, what is
// installed in it (identification, folder limits, outbins), its snapshot,
// an outbin and an outbin snapshot.
//
//   showMediaOutputInstalledInfo(device, "P1");
//
// A null device, outbin or snapshot writes nothing; a snapshot without its
// device is written as one that is not a folder.
// Threads: any client thread, also inside subscriber callbacks, never inside
// the log callback. The dump lock is released around each property entry,
// around the status lines, and between the folder and outbin sections.
#ifndef ZVTL_VRELKIT_PRINTERVREL_DUMPS_MEDIAOUTPUTDUMPS_H
#define ZVTL_VRELKIT_PRINTERVREL_DUMPS_MEDIAOUTPUTDUMPS_H

#include <string>

#include "zvtlhost/IMediaSystemStatusVrel.h"

void showMediaOutput(IMediaSystemStatusVrel::IOutputDevice* device, const std::string& printer);
void showMediaOutputInstalledInfo(IMediaSystemStatusVrel::IOutputDevice* device, const std::string& printer);
void showMediaOutputSnapshot(IMediaSystemStatusVrel::IOutputDeviceSnapshot* snapshot, bool changed,
                             const std::string& printer);
void showMediaOutbin(IMediaSystemStatusVrel::IOutbin* outbin, const std::string& printer);
// Three fixed lines; the snapshot is not read.
void showMediaOutbinSnapshot(IMediaSystemStatusVrel::IOutbinSnapshot* snapshot, bool changed,
                             const std::string& printer);

#endif
