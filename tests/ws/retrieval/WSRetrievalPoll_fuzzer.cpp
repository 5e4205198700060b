// Two polls of a web-service printer, served from the input: a series of
// HTTP replies, each preceded by its 4-byte big-endian length, handed out in
// order, one per connection the session opens (ReplyPeer). HTTPS is refused,
// so the session falls back to plain HTTP on 8080 as with a printer without
// TLS; the first-contact wake-up, its power queries and the on-demand trees
// connect through the same peer, and nothing reaches the network. Between
// the polls a client loads the alerts and the job queues (the collection,
// then each new queue's jobs). A "{{signature}}" in a reply is
// signed for the printer (FuzzSigner). The wake-up's waits are bounded by a
// few milliseconds. Every connection must be asked for the printer's own
// host.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/ConnectionCache.h"
#include "fuzz/FuzzSigner.h"
#include "fuzz/FuzzSupport.h"
#include "printer/jobs/IJobQueueSystemStatus.h"
#include "printer/root/Printer.h"
#include "support/ReplyPeer.h"

namespace {

// Far above the replies of two polls; bounds the work of one input.
const size_t kMaxReplies = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::privateSettings();
    fuzz::quietLogs();
    const FuzzSigner& signer = FuzzSigner::instance();
    fuzz::InputReader input(data, size);
    std::vector<std::string> replies;
    while (!input.empty() && replies.size() < kMaxReplies) {
        replies.push_back(signer.fill(input.lengthPrefixed()));
    }
    ReplyPeer peer(std::move(replies));

    {
        WebServiceHost::qmowsRetrieval retrieval("127.0.0.1", 1000000, 8080, false);
        WebServiceHost::qmowsSession& session = retrieval.session();
        session.connections().setConnectorForTesting(peer.connector());
        session.setRandomSource(&FuzzSigner::fixedRandom);
        WebServiceHost::qmowsSession::WakeTiming timing;
        timing.submitIntervalMs = 0;
        timing.submitLimitMs = 2;
        timing.pollIntervalMs = 0;
        session.setWakeTiming(timing);
        retrieval.setFirstContactWakeTimeout(2);
        Tolvane::Printer printer("P", &retrieval, retrieval.getGetters());

        retrieval.update(true);
        printer.alertsObserver().loadAlerts();
        Tolvane::IJobQueueSystemStatus::JobQueueList queues;
        printer.getJobQueues(queues, "0f8fad5b-d9cb-469f-a165-70867728950e");
        retrieval.update(false);
        printer.alertsObserver().releaseAlerts();
    }
    const std::vector<std::string> stray = peer.strayHosts();
    if (!stray.empty()) {
        std::fprintf(stderr, "a connection to %s, not the printer\n", stray.front().c_str());
        std::abort();
    }
    return 0;
}
