// Temporary stand-in until the job and page conversion lands.
#ifndef ZVTL_WS_JOBELEMENTCONVERSION_H
#define ZVTL_WS_JOBELEMENTCONVERSION_H

#include <string>

#include "printer/jobs/JobPrintImpl.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

class JobElementConversion {
public:
    JobElementConversion(struct soap* schema2, std::string printerName)
        : schema2_(schema2), printerName_(std::move(printerName)) {}
    void updateJob(Tolvane::JobPrintImpl& /*job*/, const soap20::qmows2ns__Job2DPrint& /*element*/) const {}
    void updateJob(Tolvane::JobPrintImpl& /*job*/, const soap10::qmowsns24__Job2DPrint& /*element*/) const {}

private:
    struct soap* schema2_;
    std::string printerName_;
};

}  // namespace WebServiceHost

#endif
