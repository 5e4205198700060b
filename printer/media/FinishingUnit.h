// One finishing unit of a folder.
#ifndef ZVTL_PRINTER_FINISHINGUNIT_H
#define ZVTL_PRINTER_FINISHINGUNIT_H

#include <cstdint>

#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

struct FinishingUnit {
    int32_t id = 0;
    OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> type;
};

#endif
