/*
 * Turns one property's text into a typed value and stores it in a paper. addPaperProperty picks
 * the parser from the type name, addParsed parses, and store adds units and comments before
 * handing the record to PaperImpl::setProperty. Numbers and booleans reach store after a
 * successful parse, while strings go there directly.
 */
#include "WS/paper/PaperPropertyConversion.h"

#include <cstring>

#include "WS/paper/PaperImpl.h"
#include "printer/core/CoreLog.h"
#include "printer/core/PropertyRecord.h"

namespace WebServiceHost {

namespace {

const char* const kUnit = "WS/PaperPropertyConversion.cpp";

// The record's descriptive fields; a UnitsValue that is no unsigned number
// gives 0 after an assertion.
void fillPropertyExtras(const PaperPropertyTexts& property, PropertyRecord& record) {
    uint32_t units = 0;
    // Bad units do not cost the paper its property: the record is still stored, with 0 units. The
    // reset drops whatever the failed parse may have written.
    if (!parseStreamValue(property.unitsValue, units)) {
        units = 0;
        TLAssert(__LINE__, kUnit, "ok");
    }
    record.unitsValue = static_cast<int32_t>(units);
    record.comments = property.comments;
    record.unitsName = property.unitsName;
}

void store(PaperImpl& paper, const PaperPropertyTexts& property, const Versatype& value) {
    PropertyRecord record(property.name, value);
    fillPropertyExtras(property, record);
    // setProperty copies the record, so the extras must be in it by now.
    paper.setProperty(property.mapKey, record);
}

template <class T>
void addParsed(PaperImpl& paper, const PaperPropertyTexts& property, const std::string& printer) {
    T parsed{};
    // Returning before store leaves an earlier record under the same mapKey in place.
    if (!parseStreamValue(property.value, parsed)) {
        reportAssertion(kUnit, __LINE__, "invalid property value", printer);
        return;
    }
    store(paper, property, Versatype(parsed));
}

}  // namespace

void addPaperProperty(PaperImpl& paper, const PaperPropertyTexts& property, const std::string& printer) {
    const std::string& type = property.type;
    // The match is exact and case-sensitive: "VersaInt32" is parsed as int32_t, while "versaint32"
    // ends in the last branch.
    if (type == "VersaBool") {
        addParsed<bool>(paper, property, printer);
    } else if (type == "VersaInt32") {
        addParsed<int32_t>(paper, property, printer);
    } else if (type == "VersaUInt32") {
        addParsed<uint32_t>(paper, property, printer);
    } else if (type == "VersaInt64") {
        addParsed<int64_t>(paper, property, printer);
    } else if (type == "VersaUInt64") {
        addParsed<uint64_t>(paper, property, printer);
    } else if (type == "VersaFloat") {
        addParsed<float>(paper, property, printer);
    } else if (type == "VersaDouble") {
        addParsed<double>(paper, property, printer);
    } else if (type == "VersaString") {
        store(paper, property, Versatype(property.value));
    } else if (type == "VersaByteArray") {
        logPaper("VersaByteArray not implemented", printer, kLogWarning);
    } else {
        logPaper("Unknown VersaType data type", printer, kLogWarning);
    }
}

}  // namespace WebServiceHost
