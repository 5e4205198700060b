/*
 * Gives the media system's output enums their log and display text. Each toString overload passes
 * its own table to enumToString, so the overload chosen by the argument's type decides which names
 * apply. The tables are constant and no state is shared.
 */
#include "printer/media/OutputDeviceText.h"

#include "printer/core/EnumText.h"

namespace {

// Rows pair a value with its name, since a value need not equal its row index: in some tables
// below the first row is -1 or -2.
const EnumName kOutputIdNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "Default"},
    {2, "Stacker"},
    {3, "StackerAccessory"},
    {4, "Stacker3"},
    {5, "Stacker4"},
    {6, "Basket"},
    {7, "TUR"},
    {8, "Folder"},
    {9, "Folder2"},
    {10, "Folder3"},
    {11, "Folder4"},
    {12, "GenericAccessory"},
};

// Here 0 is a real unit, fan-fold, so the fallback row sits at -1.
const EnumName kFolderFinishingUnitNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "fan-fold"},
    {1, "cross-fold"},
    {2, "a2-rotation"},
    {3, "tab-applicator"},
};

const EnumName kFoldingStyleTypeNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "user-defined"},
    {1, "standard"},
};

const EnumName kFolderFoldingStyleConfigNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "not-folded"},
    {1, "user-defined"},
    {2, "folder-selects"},
};

// The fallback row moves down to -2 because -1 is a position value of its own, named "unknown".
const EnumName kFolderTitleBlockPositionNames[] = {
    {-2, FallbackText::kUnknownByTLH},
    {-1, "unknown"},
    {0, "upper-left"},
    {1, "upper-right"},
    {2, "bottom-right"},
    {3, "bottom-left"},
};

// The fallback row is 0, the value a new device snapshot starts with, and it uses kUNKNOWN_BY_TLH
// where the other tables use kUnknownByTLH. These values are not the bit numbers of
// OutputDeviceStatusSet: ready is 24 here but bit 3 there.
const EnumName kOutputDeviceUserReportedStatusNames[] = {
    {0, FallbackText::kUNKNOWN_BY_TLH},
    {1, "Initializing"},
    {2, "UpgradingFW"},
    {3, "CableDisconnected"},
    {4, "Deteached"},
    {5, "CommError"},
    {6, "InternalError"},
    {7, "Uninstalled"},
    {8, "Failure"},
    {9, "MediaJam"},
    {10, "FullOfMedia"},
    {11, "CollectPrintedPages"},
    {12, "PickUpRequired"},
    {13, "CloseCover"},
    {14, "OutOfTabs"},
    {15, "JobWaitingPrintedPagesCollected"},
    {16, "AlmostFullOfMedia"},
    {17, "AlmostOutOfTabs"},
    {18, "Disabled"},
    {19, "Busy"},
    {20, "WarmingUp"},
    {21, "ManualMode"},
    {22, "OfflineFold"},
    {23, "Idle"},
    {24, "Ready"},
};

}  // namespace

std::string toString(IMediaSystemTypes::OutputId value, const std::string& prefix) {
    return enumToString(kOutputIdNames, value, prefix);
}

std::string toString(IMediaSystemTypes::FolderFinishingUnit value, const std::string& prefix) {
    return enumToString(kFolderFinishingUnitNames, value, prefix);
}

std::string toString(FoldingStyleType value, const std::string& prefix) {
    return enumToString(kFoldingStyleTypeNames, value, prefix);
}

std::string toString(IMediaSystemTypes::FolderFoldingStyleConfig value, const std::string& prefix) {
    return enumToString(kFolderFoldingStyleConfigNames, value, prefix);
}

std::string toString(IMediaSystemTypes::FolderTitleBlockPosition value, const std::string& prefix) {
    return enumToString(kFolderTitleBlockPositionNames, value, prefix);
}

std::string toString(OutputDeviceUserReportedStatus value, const std::string& prefix) {
    return enumToString(kOutputDeviceUserReportedStatusNames, value, prefix);
}
