/*
 * Turns each enumeration into text through its own table of values and names, which the overloads
 * hand to enumToString. The numbers repeat the header's enumerators by hand, so a new or
 * renumbered enumerator needs its row changed here too.
 */
#include "printer/JobMediaTypes.h"

#include "printer/EnumText.h"

namespace {

// The number in a roll's name is not its value: Roll1 is 3 and Roll6 is 8.
const EnumName kInputIdNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "Default"},
    {2, "Roll"},
    {3, "Roll1"},
    {4, "Roll2"},
    {5, "Roll3"},
    {6, "Roll4"},
    {7, "Roll5"},
    {8, "Roll6"},
    {9, "ManualSheet"},
    {10, "Tray1"},
    {11, "Tray2"},
    {12, "Rigid"},
};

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

// Unknown is -1 here, because 0 is a real style, unlike in the id tables above.
const EnumName kFoldingStyleNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "user-defined"},
    {1, "standard"},
};

// User-defined is 1 here but 0 in kFoldingStyleNames.
const EnumName kFoldingStyleConfigNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "not-folded"},
    {1, "user-defined"},
    {2, "folder-selects"},
};

}  // namespace

std::string toString(IMediaSystemTypes::InputId value, const std::string& prefix) {
    return enumToString(kInputIdNames, value, prefix);
}

std::string toString(IMediaSystemTypes::OutputId value, const std::string& prefix) {
    return enumToString(kOutputIdNames, value, prefix);
}

std::string toString(FoldingStyleType value, const std::string& prefix) {
    return enumToString(kFoldingStyleNames, value, prefix);
}

std::string toString(IMediaSystemTypes::FolderFoldingStyleConfig value, const std::string& prefix) {
    return enumToString(kFoldingStyleConfigNames, value, prefix);
}
