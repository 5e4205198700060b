// What a folder can do, in client values: limits in whole microns
// (truncated toward zero), the inter-page time in milliseconds, the finishing
// units, folding styles and diagnostics the folder reports.
#ifndef ZVTLHOST_FOLDERPROPERTIESVREL_H
#define ZVTLHOST_FOLDERPROPERTIESVREL_H

#include <cstdint>
#include <string>
#include <vector>

#include "zvtlhost/FoldingStyleVrel.h"

struct FolderPropertiesVrel {
    struct FinishingUnit {
        int32_t id = 0;
        // -1 unknown, 0 fan fold, 1 cross fold, 2 A2 rotation, 3 tab applicator.
        int32_t unit = -1;
    };
    struct Diagnostic {
        int32_t id = 0;
        std::string name;
    };

    int64_t minPacketWidth = 0;
    int64_t maxPacketWidth = 0;
    int64_t minCrossFoldLength = 0;
    int64_t maxCrossFoldLength = 0;
    int64_t maxMarginWidth = 0;
    int32_t minInterPageTimeInMs = 0;
    std::vector<int64_t> restrictedCustomCrossFoldLengths;
    std::vector<FinishingUnit> finishingUnits;
    std::vector<FoldingStyleVrel> foldingStyles;
    bool supportsCustomFoldingStyles = false;
    std::vector<Diagnostic> diagnostics;
};

#endif
