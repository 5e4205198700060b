// Change-log blocks of the ink system: a slot group, its supply group and an
// ink slot, written as level-1 "(Ink   )" lines for the printer named. The
// blocks open with a line ending in " {" and have no closing line. Each is
// written in one section under the log lock; the elements are read through
// their getters, with snapshot references taken and given back.
#ifndef ZVTL_PRINTER_INKSYSTEMLOG_H
#define ZVTL_PRINTER_INKSYSTEMLOG_H

#include <string>

#include "printer/ink/IInkSystemStatus.h"

void dumpInkSlotGroup(IInkSystemStatus::ISlotGroup* group, const std::string& printerName);
// The header line only with withHeader (a group that existed before the read).
void dumpInkSupplyGroupSnapshot(IInkSystemStatus::ISupplyGroupSnapshot* snapshot, bool withHeader,
                                const std::string& printerName);
// The supply lines only while a supply is present.
void dumpInkSlot(IInkSystemStatus::ISlot* slot, const std::string& printerName);

#endif
