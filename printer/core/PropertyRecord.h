// A named typed property of a paper, an output device or an outbin. The
// units and comment fields travel with a record copied from another one; no
// back-end fills them from a printer today.
#ifndef ZVTL_PRINTER_PROPERTYRECORD_H
#define ZVTL_PRINTER_PROPERTYRECORD_H

#include <cstdint>
#include <map>
#include <string>

#include "printer/core/Versatype.h"

class PropertyRecord {
public:
    PropertyRecord();
    PropertyRecord(const std::string& propertyName, const Versatype& propertyValue);

    Versatype value;
    std::string name;
    std::string unitsName;
    std::string comments;
    int32_t unitsValue;
};

// Properties by name, in name order.
using PropertyMap = std::map<std::string, PropertyRecord>;

#endif
