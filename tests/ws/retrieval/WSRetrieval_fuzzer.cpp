// A web-service document as a printer may send it. Byte 0: bit 0 picks the
// binding's generation (clear 2, set 1); the bits above it pick the kind:
//   0  a tree, read by the reader its root type calls for as a poll does
//      (the device status through its retrieval's entry point), or a
//      paper list, category list or paper-list version as a client's pull
//      reads it;
//   1  a request's ResponseStatus reply;
//   2  alerts: a registered-alerts tree, NUL, an active-alerts tree;
//   3  job queues: a queue collection, NUL, a queue's job list;
//   4  a signed identification (SignV1) whose "{{signature}}" is signed for
//      the printer (FuzzSigner); its payload is read into the model.
// Each document is checked and parsed on the tree context of a real session
// and applied through the entry point the poll calls into a real printer
// model, twice, so that the second pass updates what the first one made.
// The session refuses every connection, so a request the readers make
// fails at once and reaches no network.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WS/documents/WSAlertRetrieval.h"
#include "WS/documents/WSDeviceStatusRetrieval.h"
#include "WS/documents/WSSession.h"
#include "WS/documents/WsRequestData.h"
#include "WS/retrieval/JobQueueImpl.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/ConnectionCache.h"
#include "WS/transport/SoapBindings.h"
#include "fuzz/FuzzSigner.h"
#include "fuzz/FuzzSupport.h"
#include "printer/root/Printer.h"
#include "printer/status/IPaperListStatus.h"
#include "soap10H.h"
#include "soap20H.h"
#include "support/ReplyPeer.h"

namespace {

using WebServiceHost::qmowsRetrieval;
using WebServiceHost::qmowsSession;

enum Kind { kTree, kResponseStatus, kAlerts, kJobQueues, kSigned, kKinds };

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
        case SOAP_TYPE_soap10_qmowsns16__Identification:
            retrieval.applyIdentification(root, type, false);
            break;
        case SOAP_TYPE_soap20_qmows2ns__PaperList:
        case SOAP_TYPE_soap10_qmowsns21__PaperList: {
            IPaperListStatus::PaperList papers;
            retrieval.readPaperList(root, type, {"en_US", "de_DE"}, papers);
            for (IPaperListStatus::IPaper* paper : papers) {
                PropertyMap properties;
                paper->getProperties(properties);
                delete paper;
            }
            break;
        }
        case SOAP_TYPE_soap20_qmows2ns__CategoryList:
        case SOAP_TYPE_soap10_qmowsns21__CategoryList: {
            IPaperListStatus::CategoryList categories;
            retrieval.readCategoryList(root, type, categories);
            for (IPaperListStatus::ICategory* category : categories) {
                delete category;
            }
            break;
        }
        case SOAP_TYPE_soap20_qmows2ns__PaperListVersion:
        case SOAP_TYPE_soap10_qmowsns21__PaperListVersion:
            retrieval.applyPaperListVersion(root, type, true);
            break;
        default:
            break;
    }
}

// Parses text on the tree context: the root (null when unreadable) and its
// type; cleanTreeContext frees it.
void* parse(qmowsSession& session, int generation, const std::string& text, int& type) {
    type = 0;
    return SoapBindings::readRoot(session.getTreeContext(), generation, text.data(), text.size(), type);
}

// The part of body before its first NUL (first) or after it.
std::string part(const std::string& body, bool first) {
    const size_t nul = body.find('\0');
    if (first) {
        return body.substr(0, nul);
    }
    return nul == std::string::npos ? std::string() : body.substr(nul + 1);
}

void readAlerts(qmowsRetrieval& retrieval, Tolvane::Printer& printer, int generation,
                const std::string& body) {
    qmowsSession& session = retrieval.session();
    WebServiceHost::qmowsAlertRetrieval alerts("P", "/Alerts", &session, &printer.alertsObserver());
    Tolvane::AlertList list;
    int type = 0;
    void* registered = parse(session, generation, part(body, true), type);
    alerts.applyRegisteredAlerts(registered, type, list);
    session.cleanTreeContext();
    printer.alertsObserver().setAlerts(list);
    const std::string active = part(body, false);
    for (int pass = 0; pass < 2; ++pass) {
        void* root = parse(session, generation, active, type);
        alerts.applyActiveAlerts(session.getTreeContext(), root, type);
        session.cleanTreeContext();
    }
    printer.alertsObserver().setAlerts(Tolvane::AlertList());
    alerts.releaseAlerts(list);
}

void readJobQueues(qmowsRetrieval& retrieval, int generation, const std::string& body) {
    qmowsSession& session = retrieval.session();
    int type = 0;
    void* root = parse(session, generation, part(body, true), type);
    const bool collection = retrieval.applyJobQueueCollection(root, type);
    session.cleanTreeContext();
    Tolvane::JobQueueImpl* queue = nullptr;
    if (collection) {
        // The queues are made: this sends no request for the collection.
        Tolvane::IJobQueueSystemStatus::JobQueueList queues;
        retrieval.getJobQueues(queues, "");
        queue = queues.empty() ? nullptr : dynamic_cast<Tolvane::JobQueueImpl*>(queues.front());
    }
    const std::string jobs = part(body, false);
    for (int pass = 0; pass < 2; ++pass) {
        root = parse(session, generation, jobs, type);
        if (root != nullptr) {
            retrieval.applyJobs(root, type, queue != nullptr ? queue->getJobsUrl() : "/q/jobs/all", queue);
        }
        session.cleanTreeContext();
    }
}

void readSigned(qmowsRetrieval& retrieval, int generation, const std::string& body) {
    qmowsSession& session = retrieval.session();
    const std::string reply = FuzzSigner::instance().fill(body);
    const std::vector<unsigned char> key = SignatureVerifier::getSignatureKey("1");
    const std::string nonce = FuzzSigner::kNonce;
    for (int pass = 0; pass < 2; ++pass) {
        int type = 0;
        void* root = parse(session, generation, reply, type);
        int documentType = 0;
        void* document = root == nullptr
                             ? nullptr
                             : session.checkSignedReply(root, type, "/SignV1/Identification;" + nonce, nonce,
                                                        key, documentType);
        retrieval.applyIdentification(document, documentType, pass == 1);
        session.cleanTreeContext();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::privateSettings();
    fuzz::quietLogs();
    FuzzSigner::instance();
    fuzz::InputReader input(data, size);
    const uint8_t selector = input.byte();
    const std::string body = input.rest();
    const int generation = (selector & 1) != 0 ? 1 : 2;
    const int kind = (selector >> 1) % kKinds;

    ReplyPeer nobody({});
    qmowsRetrieval retrieval("127.0.0.1", 1000000, 8080, true);
    retrieval.session().connections().setConnectorForTesting(nobody.connector());
    if (kind == kResponseStatus) {
        ResponseStatusData status;
        retrieval.session().deserializeResponse(body, status);
        return 0;
    }
    Tolvane::Printer printer("P", &retrieval, retrieval.getGetters());
    if (kind == kAlerts) {
        readAlerts(retrieval, printer, generation, body);
        return 0;
    }
    if (kind == kJobQueues) {
        readJobQueues(retrieval, generation, body);
        return 0;
    }
    if (kind == kSigned) {
        readSigned(retrieval, generation, body);
        return 0;
    }
    WebServiceHost::qmowsDeviceStatusRetrieval status("P", &retrieval.session(), &printer.deviceStatus());
    WebServiceHost::qmowsSession::detectSchemaGeneration(body);
    for (int pass = 0; pass < 2; ++pass) {
        int type = 0;
        void* root = parse(retrieval.session(), generation, body, type);
        if (root != nullptr) {
            readTree(retrieval, status, root, type);
        }
        retrieval.session().cleanTreeContext();
    }
    return 0;
}
