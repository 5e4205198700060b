/*
 * Both constructors zero unitsValue, which would otherwise be left indeterminate.
 */
#include "printer/core/PropertyRecord.h"

PropertyRecord::PropertyRecord() : unitsValue(0) {}

PropertyRecord::PropertyRecord(const std::string& propertyName, const Versatype& propertyValue)
    : value(propertyValue), name(propertyName), unitsValue(0) {}
