// Helpers of the web-service job-queue tests: second-generation queue
// collections and job documents, and a fixture whose retrieval knows the
// printer's JobQueueSystem node and reads the queues through the getter.
#ifndef ZVTL_TESTS_WS_JOBQUEUETESTSUPPORT_H
#define ZVTL_TESTS_WS_JOBQUEUETESTSUPPORT_H

#include <string>
#include <vector>

#include "WS/retrieval/JobQueueImpl.h"
#include "printer/jobs/Job.h"
#include "ws/support/WsRetrievalTestSupport.h"

struct QueueDoc {
    std::string name;
    std::string type;
    std::string persistence;
    std::string uri;
};

inline std::string queueCollection2(const std::vector<QueueDoc>& queues) {
    std::string text = "<tlws:JobQueueCollection xmlns:tlws='urn:any'>";
    for (const QueueDoc& q : queues) {
        text += "<tlws:Queue><tlws:Name>" + q.name + "</tlws:Name><tlws:Type>" + q.type +
                "</tlws:Type><tlws:Persistence>" + q.persistence + "</tlws:Persistence><tlws:URI>" + q.uri +
                "</tlws:URI></tlws:Queue>";
    }
    return text + "</tlws:JobQueueCollection>";
}

// One entry of Jobs: a print job of that UUID, or (uuid empty) a scan job.
inline std::string printJob2(const std::string& uuid, const std::string& inside = "") {
    if (uuid.empty()) {
        return "<tlws:Job><tlws:JobScan><tlws:UUID>{0000000S-0000-0000-0000-000000000000}</tlws:UUID>"
               "</tlws:JobScan></tlws:Job>";
    }
    return "<tlws:Job><tlws:Job2DPrint><tlws:UUID>" + uuid + "</tlws:UUID>" + inside +
           "</tlws:Job2DPrint></tlws:Job>";
}

// A JobQueueSnapshot; status "" leaves the Status out.
inline std::string jobs2(uint64_t modificationNumber, const std::string& status,
                         const std::vector<std::string>& jobs) {
    std::string text = "<tlws:JobQueueSnapshot xmlns:tlws='urn:any'><tlws:ModificationNumber>" +
                       std::to_string(modificationNumber) + "</tlws:ModificationNumber>";
    if (!status.empty()) {
        text += "<tlws:Status>" + status + "</tlws:Status>";
    }
    text += "<tlws:Jobs>";
    for (const std::string& job : jobs) {
        text += job;
    }
    return text + "</tlws:Jobs></tlws:JobQueueSnapshot>";
}

// A queue's job read from number on, as a route key and a logged request.
inline std::string jobsGet(const std::string& queueUri, uint32_t from) {
    return "GET " + queueUri + "/jobs/all?fromModificationNumber=" + std::to_string(from);
}

// Job UUIDs as the printer writes them and the model prints them.
constexpr const char* kJobA = "0000000A-0000-0000-0000-000000000000";
constexpr const char* kJobB = "0000000B-0000-0000-0000-000000000000";

class JobQueueRetrievalTest : public RetrievalTest {
protected:
    // A retrieval for the job-queue system whose first poll met the node
    // "/jq" (the printer must serve that Discovery first).
    qmowsRetrieval& pollOnce() {
        qmowsRetrieval& retrieval = makeRetrieval(0x40, true);
        EXPECT_TRUE(retrieval.update(true));
        return retrieval;
    }

    std::vector<Tolvane::JobQueueImpl*> queues(qmowsRetrieval& retrieval, const std::string& clientUuid) {
        Tolvane::IJobQueueSystemStatus::JobQueueList list;
        retrieval.getJobQueues(list, clientUuid);
        std::vector<Tolvane::JobQueueImpl*> out;
        for (auto* queue : list) {
            out.push_back(dynamic_cast<Tolvane::JobQueueImpl*>(queue));
        }
        return out;
    }

    // The UUIDs of a full snapshot, front first.
    static std::vector<std::string> jobUuids(Tolvane::JobQueueImpl& queue) {
        Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot* snapshot = queue.JobQueue::getJobQueueSnapshot(-1);
        std::vector<std::string> out;
        for (Tolvane::IJobSnapshot* job : snapshot->getJobSnapshots()) {
            out.push_back(job->getUuid().toString());
        }
        queue.deleteJobQueueSnapshot(snapshot);
        return out;
    }

    static const std::string kDiscoveryWithQueues;
};

inline const std::string JobQueueRetrievalTest::kDiscoveryWithQueues =
    discovery2({{"JobQueueSystem", "/jq", 1}});

#endif
