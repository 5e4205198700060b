// Dump of one printhead slot and the printhead in it: position, colour and
// agent lists, the printhead's fields, and four status sections whose raw
// client bits go to the core log between sections of the dump log.
//
//   showPHSlot(slot, "\t", "P1");
//
// A null slot writes nothing; a slot without a snapshot, or with the slot
// flag set but no printhead snapshot, gives its head line only. Both
// snapshots taken are always given back.
// Threads: any client thread, also inside subscriber callbacks, never inside
// the log callback. The dump lock is released around each core-log line.
#ifndef ZVTL_VRELKIT_PRINTERVREL_DUMPS_PRINTHEADDUMPS_H
#define ZVTL_VRELKIT_PRINTERVREL_DUMPS_PRINTHEADDUMPS_H

#include <cstdint>
#include <string>

#include "printer/ink/PrintheadTypes.h"
#include "zvtlhost/IPrintheadsSystemVrel.h"

// The core user-reported set of client bits: each client bit mapped back to
// its core bit; unlisted client bits are dropped.
PrintheadUserReportedStatusSet userReportedStatusFromVrel(uint64_t bits);

void showPHSlot(IPrintheadsSystemVrel::IPrintheadSlot* slot, const char* indent, const std::string& printer);

#endif
