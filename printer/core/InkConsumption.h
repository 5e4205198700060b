// One entry of a job's or page's ink accounting list.
#ifndef ZVTL_PRINTER_INKCONSUMPTION_H
#define ZVTL_PRINTER_INKCONSUMPTION_H

#include "printer/core/ITolvane.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/Volume.h"

struct InkConsumption {
    OptionalEnum<ITolvane::Color> colour;
    Volume amount;

    // Colour compared by value, amount field by field.
    bool operator==(const InkConsumption& o) const {
        return colour.value == o.colour.value && amount.millilitres == o.amount.millilitres &&
               amount.picolitres == o.amount.picolitres;
    }
    bool operator!=(const InkConsumption& o) const { return !(*this == o); }
};

#endif
