// One entry of a job's or page's media accounting list.
#ifndef ZVTL_PRINTER_MEDIACONSUMPTION_H
#define ZVTL_PRINTER_MEDIACONSUMPTION_H

#include <string>

// Pairs a paper's id and vendor with two amounts that start at zero; records are equal only when
// both strings and both doubles match exactly, without rounding tolerance.
struct MediaConsumption {
    std::string paperId;
    std::string paperVendor;
    double squareAmount = 0.0;
    double linearAmount = 0.0;

    bool operator==(const MediaConsumption& o) const {
        return paperId == o.paperId && paperVendor == o.paperVendor && squareAmount == o.squareAmount &&
               linearAmount == o.linearAmount;
    }
    bool operator!=(const MediaConsumption& o) const { return !(*this == o); }
};

#endif
