// The exchanges a client starts on a web-service printer, answered from the
// input: byte 0 picks the exchange, then a series of HTTP replies, each
// preceded by its 4-byte big-endian length, handed out in order, one per
// connection the session opens (ReplyPeer). The first reply is a Discovery,
// read as a poll reads it: its HTTPS try is refused, so the session falls
// back to plain HTTP, and it gives the schema generation. The exchanges
// (byte 0 modulo 5):
//   0  a colour-pipeline resource copy (its power query, the resource's
//      ResponseStatus reply, the resource), written to a private file;
//   1  a paper-preset import (the package manager's status, the upload's
//      reply, the status again);
//   2  a paper-preset export (the POST's Location header, then up to three
//      polls of that location);
//   3  job operations: cancel, hold, resume and reprint of one job (each
//      with its power query);
//   4  the paper list, the categories and the paper-list version pulled
//      into a real printer model.
// Every connection must be asked for the printer's own host.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/jobs/WSJobOperations.h"
#include "WS/paper/WSPresetRetrieval.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/ConnectionCache.h"
#include "fuzz/FuzzSigner.h"
#include "fuzz/FuzzSupport.h"
#include "printer/root/Printer.h"
#include "printer/status/IPaperListStatus.h"
#include "support/ReplyPeer.h"

namespace {

using WebServiceHost::qmowsRetrieval;
using WebServiceHost::qmowsSession;

enum Exchange { kColorResource, kPresetImport, kPresetExport, kJobOperations, kPaperList, kExchanges };

// Far above the replies of one exchange; bounds the work of one input.
const size_t kMaxReplies = 32;
const char* const kJob = "0f8fad5b-d9cb-469f-a165-70867728950e";

void copyColorResource(qmowsRetrieval& retrieval) {
    static const std::string path = fuzz::privateFolder() + "/resource.icc";
    const ColorResourceKey key{
        "ICC", "RGB", {{"selector-quality", "quality-best"}, {"selector-inkdensity-profile", "profile-2"}}};
    retrieval.setColorResourceWakeTimeout(2);
    retrieval.copyColorPipelineResourceToPath("P1", key, path);
    std::remove(path.c_str());
}

void importPreset(qmowsRetrieval& retrieval) {
    int32_t status = 0;
    retrieval.doImportPaperPreset("<Preset/>", status);
}

void exportPreset(qmowsSession& session) {
    WebServiceHost::WSPresetRetrieval exporter(&session, 0, 3);
    exporter.exportPaperPreset("P1", nullptr);
    exporter.join();
}

void operateJobs(qmowsSession& session) {
    WebServiceHost::qmowsJobOperations operations(&session, 2);
    operations.cancel("/q/1", kJob);
    operations.hold("/q/1", kJob);
    const OptionalEnum<IMediaSystemTypes::InputId> source;
    const OptionalEnum<IMediaSystemTypes::OutputId> destination;
    operations.resume("/q", "Q1", kJob, true, &source, &destination);
    operations.reprint("/q", "Q1", kJob, 2, &source, &destination, kJob, "token", "user", "project",
                       "account", "comment", true);
}

// The printer model takes the version (its paper-list setter).
void pullPaperList(qmowsRetrieval& retrieval) {
    IPaperListStatus::PaperList papers;
    retrieval.getPaperList(papers, {"en_US", "de_DE"});
    for (IPaperListStatus::IPaper* paper : papers) {
        PropertyMap properties;
        paper->getProperties(properties);
        delete paper;
    }
    IPaperListStatus::CategoryList categories;
    retrieval.getCategoryList(categories);
    for (IPaperListStatus::ICategory* category : categories) {
        delete category;
    }
    retrieval.checkPaperListVersion("/PaperListVersion", false);
    retrieval.checkPaperListVersion("/PaperListVersion", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::privateSettings();
    fuzz::quietLogs();
    const FuzzSigner& signer = FuzzSigner::instance();
    fuzz::InputReader input(data, size);
    const int exchange = input.byte() % kExchanges;
    std::vector<std::string> replies;
    while (!input.empty() && replies.size() < kMaxReplies) {
        replies.push_back(signer.fill(input.lengthPrefixed()));
    }
    ReplyPeer peer(std::move(replies));
    {
        qmowsRetrieval retrieval("127.0.0.1", 1000000, 8080, false);
        qmowsSession& session = retrieval.session();
        session.connections().setConnectorForTesting(peer.connector());
        session.setRandomSource(&FuzzSigner::fixedRandom);
        session.setWakeTiming(qmowsSession::WakeTiming{0, 2, 0});
        Tolvane::Printer printer("P", &retrieval, retrieval.getGetters());
        int type = 0;
        session.getTree("/QMOWebServices/TL/Discovery.xml", type, "Discovery");
        session.cleanTreeContext();
        switch (exchange) {
            case kColorResource:
                copyColorResource(retrieval);
                break;
            case kPresetImport:
                importPreset(retrieval);
                break;
            case kPresetExport:
                exportPreset(session);
                break;
            case kJobOperations:
                operateJobs(session);
                break;
            default:
                pullPaperList(retrieval);
                break;
        }
    }
    const std::vector<std::string> stray = peer.strayHosts();
    if (!stray.empty()) {
        std::fprintf(stderr, "a connection to %s, not the printer\n", stray.front().c_str());
        std::abort();
    }
    return 0;
}
