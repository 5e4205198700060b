// One folding style of a folder, in client values: enumerations as integers,
// lengths in whole microns (truncated toward zero).
#ifndef ZVTLHOST_FOLDINGSTYLEVREL_H
#define ZVTLHOST_FOLDINGSTYLEVREL_H

#include <cstdint>
#include <string>

struct FoldingStyleVrel {
    int32_t id = 99999;
    std::string name = "UNINITIALIZED";
    // -1 unknown, 0 not folded, 1 user defined, 2 the folder selects.
    int32_t configuration = 0;
    // -1 unknown, 0 upper left, 1 upper right, 2 bottom right, 3 bottom left.
    int32_t titleBlockPosition = 3;
    int64_t titleBlockWidth = 0;
    int64_t titleBlockHeight = 0;
    int64_t packetMargin = 0;
    int64_t packetWidth = 0;
    int64_t packetHeight = 0;
    bool finishingUnit0Without1 = false;
    // 0 unknown, 1 face up, 2 face down.
    int32_t outputFace = 1;
    bool finishingUnit3Applicable = false;
    // -1 no value, 0 both, 1 short edge first, 2 long edge first, 3 size dependent.
    int32_t edgeFirst = 1;
    bool postProcessingNeeded = false;
    bool finishingUnit2Applicable = false;
    // The outbin id, numbered as IMediaSystemStatusVrel::IOutbin::getIdForUI.
    int32_t outbinId = 0;
};

#endif
