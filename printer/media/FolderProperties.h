// What a folder reports of itself: physical limits, finishing units, folding
// styles and diagnostics. Zero lengths and empty lists until the printer
// describes the folder.
#ifndef ZVTL_PRINTER_FOLDERPROPERTIES_H
#define ZVTL_PRINTER_FOLDERPROPERTIES_H

#include <cstdint>
#include <vector>

#include "printer/core/Length.h"
#include "printer/media/FinishingUnit.h"
#include "printer/media/FolderDiagnostic.h"
#include "printer/media/FoldingStyle.h"

struct FolderProperties {
    Length minPacketWidth{0.0, 0.0};
    Length maxPacketWidth{0.0, 0.0};
    Length minCrossFoldLength{0.0, 0.0};
    Length maxCrossFoldLength{0.0, 0.0};
    Length maxMarginWidth{0.0, 0.0};
    uint32_t minInterPageTimeInMs = 0;
    std::vector<Length> restrictedCustomCrossFoldLengths;
    std::vector<FinishingUnit> finishingUnits;
    std::vector<FoldingStyle> foldingStyles;
    bool supportsCustomFoldingStyle = false;
    std::vector<FolderDiagnostic> diagnostics;
};

#endif
