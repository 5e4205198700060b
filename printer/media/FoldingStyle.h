// One folding style of a folder. The defaults are those of a style the
// printer has not described yet.
#ifndef ZVTL_PRINTER_FOLDINGSTYLE_H
#define ZVTL_PRINTER_FOLDINGSTYLE_H

#include <cstdint>
#include <string>

#include "printer/core/Length.h"
#include "printer/core/OptionalEnum.h"
#include "printer/media/IMediaSystemTypes.h"

struct FoldingStyle {
    int32_t id = 99999;
    std::string name = "UNINITIALIZED";
    OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> config{true, 0};
    OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> titleBlockPosition{true, 3};
    Length titleBlockWidth{25400.0, 0.0};
    Length titleBlockHeight{25400.0, 0.0};
    Length packetMargin{25400.0, 0.0};
    Length packetWidth{25400.0, 0.0};
    Length packetHeight{25400.0, 0.0};
    // Finishing unit 0 (fan-fold) applies and unit 1 (cross-fold) does not.
    bool finishingUnit0Without1 = false;
    OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> outputFaceUpDown{true, 1};
    bool finishingUnit3Applicable = false;
    OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> edgeFirst{true, 1};
    bool postProcessingNeeded = false;
    bool finishingUnit2Applicable = false;
    OptionalEnum<IMediaSystemTypes::OutbinId> compatibleOutbin{true, 1};
};

#endif
