// The web-service job queue against the fake printer: what its job
// documents make of the queue (the order without scan jobs, the job type a
// queue type gives, the status only when the document has one, the cap of
// its jobs), and its printer operations with their log lines, or none for
// those the web services lack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "WS/transport/SoapSession.h"
#include "printer/core/ListCap.h"
#include "printer/jobs/IJobSnapshot.h"
#include "support/CountingLogSink.h"
#include "support/PeakResident.h"
#include "support/PrinterTextLines.h"
#include "ws/support/JobQueueTestSupport.h"

namespace {

using QueueStatus = Tolvane::IJobQueueTypes::QueueStatus;
const std::string kCollectionGet = "GET /jq/JobQueueCollection";

class JobQueueImplTest : public JobQueueRetrievalTest {
protected:
    // Starts a printer whose collection holds the queues, each answering
    // its job reads with the documents in turn.
    void startQueues(const std::vector<QueueDoc>& items,
                     const std::vector<std::vector<std::string>>& documents, const std::string& more = "") {
        std::string routes = bodies(kDiscoveryRoute, {kDiscoveryWithQueues}) + "," +
                             bodies(kCollectionGet, {queueCollection2(items)});
        for (size_t i = 0; i < items.size(); ++i) {
            routes += "," + bodies("GET " + items[i].uri + "/jobs/all", documents[i]);
        }
        startPrinter(script(routes + more));
    }

    // The n-th of many job UUIDs.
    static std::string uuid(size_t n) {
        char text[40];
        std::snprintf(text, sizeof text, "%08zX-0000-0000-0000-000000000000", n);
        return text;
    }

    static QueueStatus statusOf(Tolvane::JobQueueImpl& queue) {
        return static_cast<QueueStatus>(queue.getStatus().value);
    }
};

TEST_F(JobQueueImplTest, DocumentsMakeTheOrderTypeAndStatus) {
    startQueues(
        {{"P", "Print", "Persistent", "/jq/P"}, {"G", "Generic", "Persistent", "/jq/G"}},
        {{jobs2(2, "Paused",
                {printJob2(""),
                 printJob2(kJobA, "<tlws:Settings><tlws:JobName>Plan A</tlws:JobName></tlws:Settings>")}),
          jobs2(3, "", {printJob2(kJobA)}), jobs2(4, "x", {printJob2(kJobA)})},
         {jobs2(5, "", {printJob2(kJobB)})}});
    qmowsRetrieval& retrieval = pollOnce();
    const auto objects = queues(retrieval, "");
    ASSERT_EQ(objects.size(), 2u);
    Tolvane::JobQueueImpl& print = *objects[0];
    Tolvane::JobQueueImpl& generic = *objects[1];

    EXPECT_EQ(jobUuids(print), std::vector<std::string>{kJobA}) << "the scan job is not in the order";
    EXPECT_EQ(statusOf(print), Tolvane::IJobQueueTypes::QueueStatusPaused);
    EXPECT_EQ(statusOf(generic), Tolvane::IJobQueueTypes::QueueStatusRunning) << "no Status: as it was";

    auto typeOf = [](Tolvane::JobQueueImpl& queue, const char* uuid) {
        Tolvane::IJobSnapshot* job = queue.getJobSnapshotWithUuid(Tolvane::TLUuid(uuid));
        const OptionalEnum<Tolvane::IJobTypes::Type> type = job->getType();
        job->getJob()->deleteJobSnapshot(job);
        return type;
    };
    EXPECT_EQ(typeOf(print, kJobA),
              (OptionalEnum<Tolvane::IJobTypes::Type>(true, Tolvane::IJobTypes::TypePrint)));
    EXPECT_FALSE(typeOf(generic, kJobB).valid) << "a generic queue makes jobs of no valid type";
    Tolvane::IJobSnapshot* job = print.getJobSnapshotWithUuid(Tolvane::TLUuid(kJobA));
    EXPECT_EQ(job->getSettings()->getName(), "Plan A") << "the print job's element reached the job";
    job->getJob()->deleteJobSnapshot(job);

    // The next documents: no Status keeps Paused; a text that is no status
    // name gives a valid UNKNOWN_BY_TLH.
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(statusOf(print), Tolvane::IJobQueueTypes::QueueStatusPaused);
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(print.getStatus(),
              (OptionalEnum<QueueStatus>(true, Tolvane::IJobQueueTypes::QueueStatusUnknownByTLH)));
}

TEST_F(JobQueueImplTest, UnexpectedAndMissingDocuments) {
    startQueues({{"P", "Print", "Persistent", "/jq/P"}}, {{jobs2(1, "Paused", {printJob2(kJobA)})}});
    qmowsRetrieval& retrieval = pollOnce();
    Tolvane::JobQueueImpl& queue = *queues(retrieval, "").at(0);
    LogCapture capture;
    queue.update(nullptr, "/jq/P/jobs/all", 0);
    queue.update(&queue, "/jq/P/jobs/all", -5);
    EXPECT_EQ(capture.count("No job queue snapshot when calling update"), 2u) << "a warning and its echo";
    EXPECT_EQ(capture.count("Unexpected JobQueueSnapshot object"), 1u);
    EXPECT_EQ(jobUuids(queue), std::vector<std::string>{kJobA}) << "the queue keeps its state";
    EXPECT_EQ(statusOf(queue), Tolvane::IJobQueueTypes::QueueStatusPaused);
}

TEST_F(JobQueueImplTest, OperationsSendToTheQueueUri) {
    startQueues({{"P", "Print", "Persistent", "/jq/P"}}, {{jobs2(1, "", {})}},
                "," + route("PUT /jq/P/control/pause", R"({"status": 200})") + "," +
                    route("PUT /jq/P/control/resume", R"({"status": 500})"));
    qmowsRetrieval& retrieval = pollOnce();
    Tolvane::JobQueueImpl& queue = *queues(retrieval, "").at(0);

    const struct {
        const char* name;
        bool (*call)(Tolvane::JobQueueImpl&);
        bool result;
        std::vector<std::string> lines;
        const char* sent;
    } cases[] = {
        {"pause",
         [](Tolvane::JobQueueImpl& q) { return q.pause(); },
         true,
         {"JobQueueImpl::pause(P)", "JobQueueImpl::pause(P) done result: OK"},
         "PUT /jq/P/control/pause"},
        {"resume",
         [](Tolvane::JobQueueImpl& q) { return q.resume(); },
         false,
         {"JobQueueImpl::resume(P)", "JobQueueImpl::resume(P) done result: FAILED"},
         "PUT /jq/P/control/resume"},
        {"addJobToFront",
         [](Tolvane::JobQueueImpl& q) { return q.addJobToFront(Tolvane::TLUuid(kJobA)); },
         false,
         {"Error: addJobToFront not implement in WS"},
         nullptr},
        {"addJobToBack",
         [](Tolvane::JobQueueImpl& q) { return q.addJobToBack(Tolvane::TLUuid(kJobA)); },
         false,
         {"Error: addJobToBack not implement in WS"},
         nullptr},
        {"setJobPriority",
         [](Tolvane::JobQueueImpl& q) { return q.setJobPriority(Tolvane::TLUuid(kJobA), 3); },
         false,
         {"Error: setJobPriority not implement in WS"},
         nullptr},
    };
    for (const auto& c : cases) {
        const size_t mark = requestCount();
        LogCapture capture;
        EXPECT_EQ(c.call(queue), c.result) << c.name;
        const std::vector<std::string> sent = requestsFrom(mark);
        if (c.sent != nullptr) {
            ASSERT_FALSE(sent.empty()) << c.name;
            EXPECT_EQ(sent.back(), c.sent);
        } else {
            EXPECT_TRUE(sent.empty()) << c.name << ": nothing sent";
            EXPECT_EQ(assertions(capture, c.lines[0]), 1u) << c.name;
            continue;
        }
        const auto texts = capture.texts();
        size_t at = 0;
        for (const std::string& line : c.lines) {
            while (at < texts.size() && texts[at].find(line) == std::string::npos) {
                ++at;
            }
            EXPECT_LT(at, texts.size()) << c.name << ": " << line << " in order";
        }
    }
}

// The queue's name comes from the printer: its operation lines and the
// lines of the jobs it makes write it escaped.
TEST_F(JobQueueImplTest, TheQueueNameIsEscapedInItsOperationAndJobLines) {
    const std::string sent = "A&#9;B&#27;[0m";  // kPrinterText as the document writes it
    startQueues({{sent, "Print", "Persistent", "/jq/P"}}, {{jobs2(1, "", {printJob2(kJobA)})}},
                "," + route("PUT /jq/P/control/pause", R"({"status": 200})"));
    std::vector<std::string> lines;  // the lines of the row at hand
    Tolvane::JobQueueImpl* made = nullptr;
    {
        LogCapture polled;  // the queue reads its jobs when the client first takes it
        made = queues(pollOnce(), "").at(0);
        LogCapture::flushPending();
        lines = polled.texts();
    }
    Tolvane::JobQueueImpl& queue = *made;
    ASSERT_EQ(queue.getName(), kPrinterText);
    const struct {
        const char* name;
        std::function<void()> call;
        std::string line;
    } rows[] = {
        {"reading the jobs", [] {}, "JobQueueImpl::createJob(" + kLoggedText + ", "},
        {"pause", [&] { queue.pause(); }, "JobQueueImpl::pause(" + kLoggedText + ") done result: OK"},
        {"moveJobToBack", [&] { queue.moveJobToBack(Tolvane::TLUuid(kJobA)); },
         "JobQueueImpl::moveJobToBack(" + kLoggedText + ", "},
        {"removeJob", [&] { queue.removeJob(Tolvane::TLUuid(kJobA)); },
         "JobQueueImpl::removeJob(" + kLoggedText + ", "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture capture;
        row.call();
        LogCapture::flushPending();
        for (const std::string& line : capture.texts()) {
            lines.push_back(line);
        }
        expectPrinterTextEscaped(lines, row.name);
        bool found = false;
        for (const std::string& line : lines) {
            found = found || line.find(row.line) != std::string::npos;
        }
        EXPECT_TRUE(found) << row.line;
        lines.clear();
    }
}

// The jobs' list cap: a document keeps its first kMaxElements jobs and
// leaves the rest out of the order and of the updates, with one warning; a
// document at the cap says nothing.
TEST_F(JobQueueImplTest, TheJobsCapAndOnePastIt) {
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    auto named = [&](size_t n, const std::string& name) {
        return printJob2(uuid(n), "<tlws:Settings><tlws:JobName>" + name + "</tlws:JobName></tlws:Settings>");
    };
    std::vector<std::string> jobs;
    for (size_t n = 1; n <= kCap; ++n) {
        jobs.push_back(named(n, "Job " + std::to_string(n)));
    }
    const struct {
        const char* name;
        std::string past;  // the entry past the cap, or none
    } rows[] = {
        {"at the cap", ""},
        {"a new job past the cap", named(kCap + 1, "New")},
        {"the first job again past the cap, renamed", named(1, "Renamed")},
    };
    std::vector<std::string> documents;
    for (const auto& row : rows) {
        std::vector<std::string> entries = jobs;
        if (!row.past.empty()) {
            entries.push_back(row.past);
        }
        documents.push_back(jobs2(documents.size() + 1, "", entries));
    }
    startQueues({{"P", "Print", "Persistent", "/jq/P"}}, {documents});
    const std::string warning = "Warning: jobs: more than 10000 elements, those past them are left out.";

    CountingLogSink warnings("more than 10000 elements", kLogWarning);
    qmowsRetrieval& retrieval = pollOnce();
    Tolvane::JobQueueImpl& queue = *queues(retrieval, "").at(0);  // reads the first document
    size_t warned = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (&row != &rows[0]) {
            ASSERT_TRUE(retrieval.update(false));
        }
        const std::vector<std::string> order = jobUuids(queue);
        EXPECT_EQ(order.size(), kCap);
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), uuid(1));
        EXPECT_EQ(order.back(), uuid(kCap));
        Tolvane::IJobSnapshot* first = queue.getJobSnapshotWithUuid(Tolvane::TLUuid(uuid(1)));
        EXPECT_EQ(first->getSettings()->getName(), "Job 1");
        first->getJob()->deleteJobSnapshot(first);
        // One warning past the cap: its line, and the log's "(WARNING)" echo.
        const size_t now = warnings.count(warning);
        EXPECT_EQ(now - warned, row.past.empty() ? 0u : 2u);
        warned = now;
    }
    retrieval_.reset();  // the jobs' many lines as they go reach the sink
}

// The worst job document at the reply limit, as many entries as fit, each
// a job of its own with a name, costs the client at most 128 MB
// at its peak: the parsed tree, and a model of at most the cap of jobs.
TEST_F(JobQueueImplTest, AJobDocumentAtTheReplyLimitCostsAtMostItsBound) {
    constexpr size_t kLimit = SoapSession::kMaxReply;
    auto named = [](size_t n) {
        return printJob2(
            uuid(n), "<tlws:Settings><tlws:JobName>" + std::to_string(n) + "</tlws:JobName></tlws:Settings>");
    };
    // As many entries as fit, each named with eight digits.
    const size_t entries = std::min(SoapSession::kMaxOccurs - 1000, (kLimit - 1000) / named(10000000).size());
    std::vector<std::string> jobs;
    for (size_t n = 1; n <= entries; ++n) {
        jobs.push_back(named(10000000 + n));
    }
    const std::string document = jobs2(1, "", jobs);
    jobs.clear();
    ASSERT_GT(document.size(), kLimit - kLimit / 32);
    ASSERT_LE(document.size(), kLimit);
    startQueues({{"P", "Print", "Persistent", "/jq/P"}}, {{document}});
    CountingLogSink lines("more than 10000 elements");
    qmowsRetrieval& retrieval = pollOnce();

    ASSERT_TRUE(PeakResident::reset());
    const long before = PeakResident::kilobytes();
    Tolvane::JobQueueImpl& queue = *queues(retrieval, "").at(0);  // reads the document
    const long growthKb = PeakResident::kilobytes() - before;
    EXPECT_LT(growthKb, PeakResident::kPerSmallBlockByte * 128L * 1024)
        << "peak resident size grew by " << growthKb << " kB";
    RecordProperty("peak_growth_kb", std::to_string(growthKb));
    EXPECT_EQ(jobUuids(queue).size(), Tolvane::ListCap::kMaxElements);
    EXPECT_EQ(lines.count("Warning: jobs: "), 2u);
    retrieval_.reset();
}

}  // namespace
