// One finishing unit of a folder.
#ifndef ZVTL_PRINTER_FINISHINGUNIT_H
#define ZVTL_PRINTER_FINISHINGUNIT_H

#include <cstdint>

#include "printer/IMediaSystemTypes.h"
#include "printer/OptionalEnum.h"

struct FinishingUnit {
    int32_t id = 0;
    OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> type;
};

#endif
