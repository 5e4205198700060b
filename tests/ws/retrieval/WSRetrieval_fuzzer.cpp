// A web-service tree as a printer may send it. Byte 0: bit 0 picks the
// binding's generation (clear 2, set 1), bit 1 reads the body as a request's
// ResponseStatus reply instead of a tree. A tree is checked and parsed on the
// tree context of a real session, and read, by the reader its root type
// calls for as a poll does (the device status through its retrieval's
// entry point), into a real printer model, twice, so that the
// second pass updates what the first one made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "WS/documents/WSDeviceStatusRetrieval.h"
#include "WS/documents/WSSession.h"
#include "WS/documents/WsRequestData.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/SoapBindings.h"
#include "fuzz/FuzzSupport.h"
#include "printer/root/Printer.h"
#include "soap10H.h"
#include "soap20H.h"

namespace {

using WebServiceHost::qmowsRetrieval;

void readTree(qmowsRetrieval& retrieval, WebServiceHost::qmowsDeviceStatusRetrieval& status, void* root,
              int type) {
    switch (type) {
        case SOAP_TYPE_soap20_qmows2ns__DeviceStatus:
        case SOAP_TYPE_soap10_qmowsns14__DeviceStatus:
        case SOAP_TYPE_soap10_qmowsns19__Status: {
            int change = 0;
            status.apply(root, type, change);
            break;
        }
        case SOAP_TYPE_soap20_qmows2ns__MediaSystem:
            retrieval.updateMediaSystem_20(static_cast<const soap20::qmows2ns__MediaSystem*>(root));
            break;
        case SOAP_TYPE_soap10_qmowsns17__MediaSystem:
            retrieval.updateMediaSystem_10(static_cast<const soap10::qmowsns17__MediaSystem*>(root));
            break;
        case SOAP_TYPE_soap20_qmows2ns__InkSystem:
            retrieval.updateInkSystem_20(root);
            break;
        case SOAP_TYPE_soap10_qmowsns20__InkSystem:
            retrieval.updateInkSystem_10(root);
            break;
        case SOAP_TYPE_soap20_qmows2ns__PrintheadsStatus:
            retrieval.updatePrintheads_20(root);
            break;
        case SOAP_TYPE_soap20_qmows2ns__PrinterSettings:
            retrieval.updatePrinterSettings_20(root);
            break;
        case SOAP_TYPE_soap20_qmows2ns__PrinterMaintenance:
            retrieval.updatePrinterMaintenance_20(root);
            break;
        case SOAP_TYPE_soap20_qmows2ns__Identification:
            retrieval.updateIdentification_20(root, false);
            break;
        case SOAP_TYPE_soap10_qmowsns16__Identification:
            retrieval.updateIdentification_10(root, false);
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::privateSettings();
    fuzz::quietLogs();
    fuzz::InputReader input(data, size);
    const uint8_t selector = input.byte();
    const std::string body = input.rest();
    const int generation = (selector & 1) != 0 ? 1 : 2;

    qmowsRetrieval retrieval("127.0.0.1", 1000000, 8080, true);
    if ((selector & 2) != 0) {
        ResponseStatusData status;
        retrieval.session().deserializeResponse(body, status);
        return 0;
    }
    Tolvane::Printer printer("P", &retrieval, retrieval.getGetters());
    WebServiceHost::qmowsDeviceStatusRetrieval status("P", &retrieval.session(), &printer.deviceStatus());
    WebServiceHost::qmowsSession::detectSchemaGeneration(body);
    for (int pass = 0; pass < 2; ++pass) {
        int type = 0;
        struct soap* soap = retrieval.session().getTreeContext();
        void* root = SoapBindings::readRoot(soap, generation, body.data(), body.size(), type);
        if (root != nullptr) {
            readTree(retrieval, status, root, type);
        }
        retrieval.session().cleanTreeContext();
    }
    return 0;
}
