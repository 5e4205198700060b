/*
 * Writes both lists through a stream fixed to the classic locale, so the numbers keep a decimal
 * point and no grouping whatever global locale the process has set. An empty list gives an empty
 * text.
 */
#include "printer/core/ConsumptionText.h"

#include <locale>
#include <sstream>

#include "printer/core/ColorText.h"

namespace {
std::ostringstream classicStream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}
}  // namespace

std::string toString(const std::vector<MediaConsumption>& list) {
    std::ostringstream out = classicStream();
    const char* separator = "";
    for (const MediaConsumption& item : list) {
        out << separator << "{ " << item.paperVendor << " - " << item.paperId << " , " << item.squareAmount
            << " , " << item.linearAmount << " }";
        separator = ", ";
    }
    return out.str();
}

std::string toString(const std::vector<InkConsumption>& list) {
    std::ostringstream out = classicStream();
    const char* separator = "";
    for (const InkConsumption& item : list) {
        // Joins both parts in picolitres, then scales back: 2 ml and 500000000 pl give 2.5. The
        // stream's default precision shows six significant digits.
        double millilitres = (static_cast<double>(item.amount.millilitres) * 1e9 +
                              static_cast<double>(item.amount.picolitres)) /
                             1e9;
        out << separator << "{ " << item.colour.toString("") << " , " << millilitres << " }";
        separator = ", ";
    }
    return out.str();
}
