// Change-log block of one printhead slot with its printhead, written as
// level-1 "(PH    )" lines for the printer named. It opens with a line ending
// in " {" and has no closing line; the printhead lines follow only while a
// printhead is present. The four bitset lines take the log lock themselves,
// so the block is written in sections between them.
#ifndef ZVTL_PRINTER_PRINTHEADLOG_H
#define ZVTL_PRINTER_PRINTHEADLOG_H

#include <string>

#include "printer/ink/IPrintheadsSystem.h"

void dumpPrintheadSlot(IPrintheadsSystem::IPrintheadSlot* slot, const std::string& printerName);

#endif
