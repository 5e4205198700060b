/*
 * Turns the ink system's enumeration values into display texts. Each enumeration has its own table
 * of number and text pairs, and the toString overload picked by the argument's type hands that
 * table, the value and the caller's prefix to the shared enumToString. The tables repeat the
 * enumerators' numbers as literals, so a new or renumbered enumerator needs its row changed here
 * as well.
 */
#include "printer/ink/IInkSystemTypes.h"

#include "printer/core/EnumText.h"

namespace {

const EnumName kSupplyTypeNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "Supply"},
    {2, "Reservoir"},
};

// Numbering starts at -2, so a row's position is not its value: "marking" is value 0 but the third
// row. Unknown (-2) and "undefined" (-1) stay separate.
const EnumName kAgentNames[] = {
    {-2, FallbackText::kUnknownByTLH},
    {-1, "undefined"},
    {0, "marking"},
    {1, "fixing"},
    {2, "glossing"},
    {3, "fusing"},
    {4, "detailing"},
    {5, "primer"},
    {6, "scratch"},
};

const EnumName kCartridgeUserStatusNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "Replacement inserted"},
    {2, "Replacement checking"},
    {3, "Missing"},
    {4, "Reseat"},
    {5, "Incorrect"},
    {6, "Incompatible"},
    {7, "Replace action"},
    {8, "Safe stop ciss"},
    {9, "Cartridge out of agent"},
    {10, "Expired"},
    {11, "Very low level"},
    {12, "Low level"},
    {13, "Altered"},
    {14, "non zv"},
    {15, "Blocked"},
    {16, "Ready"},
    {17, "Replacement missing"},
    {18, "Recirculation incomplete"},
    {19, "End of life"},
    {20, "Almost end of life"},
};

// Numbered independently of the cartridge table: 7 is "Group low" here but "Replace action" there,
// so the numbers must not be exchanged between the two.
const EnumName kGroupUserStatusNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "Group reseat"},
    {2, "Group replace action"},
    {3, "Group safe stop ciss"},
    {4, "Group out of agent"},
    {5, "Group expired"},
    {6, "Group very low"},
    {7, "Group low"},
    {8, "Group warning"},
    {9, "Group non zv"},
    {10, "Group altered"},
    {11, "Group ready"},
    {12, "Group missing"},
    {13, "Group recirculation incomplete"},
};

}  // namespace

namespace Tolvane {

// Sits in the enumeration's own namespace, so argument-dependent lookup finds it from unqualified
// calls elsewhere.
std::string toString(IInkSystemTypes::SupplyType value, const std::string& prefix) {
    return enumToString(kSupplyTypeNames, value, prefix);
}

}  // namespace Tolvane

std::string toString(InkAgentType value, const std::string& prefix) {
    return enumToString(kAgentNames, value, prefix);
}

std::string toString(InkCartridgeUserReportedStatus value, const std::string& prefix) {
    return enumToString(kCartridgeUserStatusNames, value, prefix);
}

std::string toString(InkGroupUserReportedStatus value, const std::string& prefix) {
    return enumToString(kGroupUserStatusNames, value, prefix);
}
