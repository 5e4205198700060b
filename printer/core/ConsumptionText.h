// Texts of the accounting lists, as the job records' trace lines show them:
// the item texts joined by ", ".
#ifndef ZVTL_PRINTER_CONSUMPTIONTEXT_H
#define ZVTL_PRINTER_CONSUMPTIONTEXT_H

#include <string>
#include <vector>

#include "printer/core/InkConsumption.h"
#include "printer/core/MediaConsumption.h"

// "{ vendor - id , square , linear }" per item.
std::string toString(const std::vector<MediaConsumption>& list);
// "{ colour , millilitres }" per item.
std::string toString(const std::vector<InkConsumption>& list);

#endif
