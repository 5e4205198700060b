// The typed properties of a paper in the printer's paper list: each arrives
// as a text with a type name, is parsed by its type and stored as a
// PropertyRecord under its MapKey. Both schema generations copy their fields
// into PaperPropertyTexts (an absent text as empty) and share these rules.
//
// Threads: stateless; runs on the thread that builds the paper.
#ifndef ZVTL_WS_PAPERPROPERTYCONVERSION_H
#define ZVTL_WS_PAPERPROPERTYCONVERSION_H

#include <cstdint>
#include <string>

#include "WS/schema/ParseStreamValue.h"

class PaperImpl;

namespace WebServiceHost {

struct PaperPropertyTexts {
    std::string mapKey;
    std::string name;
    std::string type;  // the Versatype's Type name, "VersaBool" and so on
    std::string value;
    std::string unitsName;
    std::string unitsValue;
    std::string comments;
};

// Parses the property by its type and stores it in paper; a value that does
// not parse, a byte array or an unknown type leaves paper unchanged (logged
// for printer).
void addPaperProperty(PaperImpl& paper, const PaperPropertyTexts& property, const std::string& printer);

}  // namespace WebServiceHost

#endif
