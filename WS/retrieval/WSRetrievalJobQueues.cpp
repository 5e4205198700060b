// The job-queue getter of the retrieval: the queue collection read once into
// one queue object per queue, the registry of followed queues that every
// poll reads, the job reads and the refresh after the printer came back.
#include <memory>
#include <utility>

#include "WS/documents/WSSession.h"
#include "WS/jobs/WSJobOperations.h"
#include "WS/jobs/WSJobQueueOperations.h"
#include "WS/retrieval/JobQueueImpl.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/SchemaTextLookUp.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/SoapLookUpContext.h"
#include "WS/transport/SoapSessionHolder.h"
#include "platform/MutexLock.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/WsPathRules.h"
#include "printer/jobs/JobQueueLog.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// Turns the printer's queue documents into queue objects and job updates. A collection read first
// fills plain items, drops those whose URI is not a printer path, and only then builds queues or
// moves known ones to new addresses. For jobs, a stored address and modification number form the
// query, the document goes to the setter, and the number returned is kept for the next query. The
// recursive registry mutex guards the queue list as well as the followed entries; the href mutex
// may be taken inside it, not the other way round.
const char kDefaultCollectionPath[] = "/QMOWebServices/TL/JQ/JobQueueCollection";

const std::string& textOf(const std::string* text) {
    static const std::string kEmpty;
    return text != nullptr ? *text : kEmpty;
}

// Releases an on-demand request slot when the scope ends, whatever happened.
class SlotRelease {
public:
    explicit SlotRelease(SoapSessionHolder& holder) : holder_(holder) {}
    ~SlotRelease() { holder_.releaseSession(); }
    // A copy would release the same slot a second time at the end of its own scope.
    SlotRelease(const SlotRelease&) = delete;
    SlotRelease& operator=(const SlotRelease&) = delete;

private:
    SoapSessionHolder& holder_;
};

// The number of job entries and the modification number of a document.
template <class Snapshot>
size_t jobCount(const Snapshot& snapshot) {
    return snapshot.Jobs != nullptr ? snapshot.Jobs->Job.size() : 0;
}

}  // namespace

// Hands out bare pointers; m_jobQueues keeps the ownership. The collection is read only while no
// queue exists, so a failed read, or one that keeps no item, leaves the list empty and the next
// call tries again. Once queues exist, another UUID does not replace the stored one.
void qmowsRetrieval::getJobQueues(Tolvane::IJobQueueSystemStatus::JobQueueList& queues,
                                  const std::string& clientUuid) {
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    if (m_jobQueues.empty()) {
        {
            MutexLock guard(m_hrefMutex);
            m_pagesClientUuid = clientUuid;
        }
        std::vector<JobQueueItem> items;
        if (readJobQueueCollection(items)) {
            createJobQueues(items);
        }
    }
    queues.assign(m_jobQueues.size(), nullptr);
    for (size_t i = 0; i < m_jobQueues.size(); ++i) {
        queues[i] = m_jobQueues[i].get();
    }
}

bool qmowsRetrieval::readJobQueueCollection(std::vector<JobQueueItem>& items) {
    std::string path = getJobQueueSystemHref();
    if (path.empty()) {
        logJobQue("Job Queue Url is empty. WS discovery does not have JQ tree", m_printerAddress,
                  kLogWarning);
        path = kDefaultCollectionPath;
    } else {
        // A discovered href /A/JQ gives /A/JQ/JobQueueCollection. The default path already ends in
        // that name, so nothing is appended to it.
        path += "/JobQueueCollection";
    }
    int type = 0;
    void* root = m_session->getHolderTree(qmowsSession::JobQueuesHolder, path, type, "JobQueuesCollection");
    // Placed between the read and the conversion: the items are filled while the slot is still
    // held, and the slot is given back on the null path too.
    SlotRelease release(m_session->holder(qmowsSession::JobQueuesHolder));
    return jobQueueItemsOf(root, type, items);
}

// Works on a document that has already been read. True says that the document was understood, not
// that queues were built: when queues exist already, its items are dropped.
bool qmowsRetrieval::applyJobQueueCollection(const void* root, int type) {
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    std::vector<JobQueueItem> items;
    if (!jobQueueItemsOf(root, type, items)) {
        return false;
    }
    if (m_jobQueues.empty()) {
        createJobQueues(items);
    }
    return true;
}

// Appends one item per queue. The root is an untyped pointer, so the type alone decides the cast.
// A known document without queues returns true and adds nothing.
bool qmowsRetrieval::jobQueueItemsOf(const void* root, int type, std::vector<JobQueueItem>& items) const {
    if (root == nullptr) {
        logJobQue("WS is not reporting queues", m_printerAddress, kLogWarning);
        return false;
    }
    // The slot's context is busy with the document: the look-ups get one of
    // their own.
    SoapLookUpContext lookUp = newSoapLookUpContext();
    // Without a look-up context neither branch is entered, and even a known document ends in the
    // last log line and false.
    if (type == SOAP_TYPE_soap10_qmowsns24__JobQueueCollection && lookUp) {
        logJobQue("Using qmowsns24__JobQueueCollection", m_printerAddress, kLogInfo);
        for (const auto& queue : static_cast<const soap10::qmowsns24__JobQueueCollection*>(root)->Queue) {
            const auto typeCode = qmowsConverter::schemaCode(lookUp.get(), textOf(queue.Type),
                                                             soap10::soap_s2qmowsns24__JobQueueType);
            const auto persistence = qmowsConverter::schemaCode(lookUp.get(), textOf(queue.Persistence),
                                                                soap10::soap_s2qmowsns24__Persistence);
            items.push_back(JobQueueItem{
                textOf(queue.Name), qmowsConverter::fromSchemaToTL(typeCode, m_printerAddress),
                persistence.value == soap10::qmowsns24__Persistence__Persistent, textOf(queue.URI)});
        }
        return true;
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__JobQueueCollection && lookUp) {
        logJobQue("Using qmows2ns__JobQueueCollection", m_printerAddress, kLogInfo);
        for (const auto& queue : static_cast<const soap20::qmows2ns__JobQueueCollection*>(root)->Queue) {
            // Stays as it is when Type is absent or its text has no schema code, so the queue is
            // still listed, as QueueTypeUnknownByTLH.
            OptionalEnum<Tolvane::IJobQueueTypes::QueueType> queueType(
                true, Tolvane::IJobQueueTypes::QueueTypeUnknownByTLH);
            soap20::qmows2ns__JobQueueTypeValues code;
            if (queue.Type != nullptr &&
                lookUpSchemaText(lookUp.get(), *queue.Type, soap20::soap_s2qmows2ns__JobQueueTypeValues,
                                 soap20::soap_qmows2ns__JobQueueTypeValues2s, code)) {
                queueType = qmowsConverter::fromSchemaToTL(code, m_printerAddress);
            }
            // Persistence is compared as exact text here, not through a schema code: an absent
            // element or a lower-case "persistent" gives false.
            items.push_back(JobQueueItem{textOf(queue.Name), queueType,
                                         textOf(queue.Persistence) == "Persistent", textOf(queue.URI)});
        }
        return true;
    }
    logJobQue("Unexpected JobQueueCollection object", m_printerAddress, kLogInfo);
    return false;
}

// Copies the accepted items in their order. Building queues and updating addresses both go through
// here, so neither takes over a URI that isPrinterPath refuses.
std::vector<qmowsRetrieval::JobQueueItem> qmowsRetrieval::printerPathItems(
    const std::vector<JobQueueItem>& items) const {
    std::vector<JobQueueItem> kept;
    for (const JobQueueItem& item : items) {
        if (WsPathRules::isPrinterPath(item.uri)) {
            kept.push_back(item);
        } else {
            logJobQue(
                "Error: job queue " + escapeControlCharacters(item.name) +
                    " ignored, its URI is not a path on the printer: " + escapeControlCharacters(item.uri),
                m_printerAddress, kLogError);
        }
    }
    return kept;
}

// Appends without looking for existing queues, so both callers first check under the registry
// mutex that the list is empty. The count logged is taken before the path filter: with 5 items and
// 1 refused it says 5, and 4 queues are made.
void qmowsRetrieval::createJobQueues(const std::vector<JobQueueItem>& items) {
    logJobQue("Printer has " + std::to_string(items.size()) + " job queues", m_printerAddress, kLogInfo);
    for (const JobQueueItem& item : printerPathItems(items)) {
        m_jobQueues.push_back(std::make_unique<Tolvane::JobQueueImpl>(
            m_session.get(), this, m_printerAddress, item.name, item.persistent, item.uri,
            &m_jobQueuesVersioning, m_jobQueueOperations.get(), m_jobOperations.get(), this, item.type));
        dumpJobQueue(m_jobQueues.back().get(), m_printerAddress, item.uri);
    }
}

// ---- registry ----

std::unique_lock<RecursiveMutex> qmowsRetrieval::lockJobQueueRegistry() {
    // The registry stays locked until the caller lets go of the returned lock. The mutex is
    // recursive, so the same thread can still call the registry methods below.
    return std::unique_lock<RecursiveMutex>(m_jobQueueEntriesMutex);
}

// Takes no lock itself: the caller must hold the registry. The pointer leads into the vector, so
// adding or removing an entry can invalidate it.
qmowsRetrieval::JobQueueEntry* qmowsRetrieval::findJobQueueEntry(const std::string& name) {
    for (JobQueueEntry& entry : m_jobQueueEntries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

bool qmowsRetrieval::findJobQueue(const std::string& name, bool addRef) {
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    JobQueueEntry* entry = findJobQueueEntry(name);
    if (entry != nullptr && addRef) {
        ++entry->references;
    }
    return entry != nullptr;
}

// A new entry starts with one reference. For a known name the address, setter and number passed in
// are ignored, and the count rises only with addRef. Adding a name twice with addRef gives 2, so
// it takes two removals to drop it.
void qmowsRetrieval::addJobQueue(const std::string& name, const std::string& jobsUri,
                                 Tolvane::IJobQueueSetter* setter, uint32_t modificationNumber, bool addRef) {
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    if (!findJobQueue(name, addRef)) {
        m_jobQueueEntries.push_back(JobQueueEntry{name, jobsUri, 1, modificationNumber, setter});
    }
}

void qmowsRetrieval::removeJobQueue(const std::string& name) {
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    for (auto it = m_jobQueueEntries.begin(); it != m_jobQueueEntries.end(); ++it) {
        if (it->name == name) {
            if (it->references == 1) {
                // The erase invalidates the iterator, so the loop must be left before its next
                // step.
                m_jobQueueEntries.erase(it);
            } else {
                --it->references;
            }
            return;
        }
    }
}

std::vector<qmowsRetrieval::JobQueueEntry> qmowsRetrieval::jobQueueEntries() {
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    return m_jobQueueEntries;
}

// ---- job reads ----

std::string qmowsRetrieval::buildJobsQuery(const std::string& jobsUri, uint32_t number) const {
    std::string clientUuid;
    {
        MutexLock guard(m_hrefMutex);
        clientUuid = m_pagesClientUuid;
    }
    // Number 7 gives "?fromModificationNumber=7" after the address. The UUID follows only when one
    // is stored, encoded because it becomes a query value.
    std::string url = jobsUri + "?fromModificationNumber=" + std::to_string(number);
    if (!clientUuid.empty()) {
        url += "&withPagesFromClientUUID=" + WsPathRules::encodeQueryValue(clientUuid);
    }
    return url;
}

// Returns the number to ask from next time. A failed read returns 0 without calling the setter, so
// the next poll of a followed queue asks from 0.
uint32_t qmowsRetrieval::getJobs(const std::string& jobsUri, Tolvane::IJobQueueSetter* setter,
                                 uint32_t fromModificationNumber) {
    // No registry lock here: a queue object calls this holding its own mutex.
    const std::string url = buildJobsQuery(jobsUri, fromModificationNumber);
    logJobQue("Querying jobs at " + escapeControlCharacters(url), m_printerAddress, kLogInfo);
    // Path and query are passed on separately; the + 1 skips the question mark that buildJobsQuery
    // put between them.
    const std::string query = url.substr(jobsUri.size() + 1);
    int type = 0;
    void* root = m_session->getHolderTree(qmowsSession::JobsHolder, jobsUri, type, "JobCollection", nullptr,
                                          query.c_str());
    // The slot has to stay held until applyJobs is done, because the document itself is handed to
    // the setter.
    SlotRelease release(m_session->holder(qmowsSession::JobsHolder));
    if (root == nullptr) {
        logJobQue("No jobs info returned at queue " + escapeControlCharacters(url), m_printerAddress,
                  kLogWarning);
        return 0;
    }
    return applyJobs(root, type, jobsUri, setter);
}

// A document of neither known type counts as 0 jobs and number 0, but still goes to the setter,
// together with its type. Of a 64-bit number such as 4294967301 the caller gets 5.
uint32_t qmowsRetrieval::applyJobs(void* root, int type, const std::string& jobsUri,
                                   Tolvane::IJobQueueSetter* setter) {
    size_t jobs = 0;
    uint64_t number = 0;
    if (type == SOAP_TYPE_soap10_qmowsns24__JobQueueSnapshot) {
        logPaper("Using qmowsns24__JobQueueSnapshot", m_printerAddress, kLogInfo);
        const auto& snapshot = *static_cast<const soap10::qmowsns24__JobQueueSnapshot*>(root);
        jobs = jobCount(snapshot);
        number = Tolvane::JobQueueImpl::modificationNumberOf(snapshot);
    } else if (type == SOAP_TYPE_soap20_qmows2ns__JobQueueSnapshot) {
        logPaper("Using qmows2ns__JobQueueSnapshot", m_printerAddress, kLogInfo);
        const auto& snapshot = *static_cast<const soap20::qmows2ns__JobQueueSnapshot*>(root);
        jobs = jobCount(snapshot);
        number = Tolvane::JobQueueImpl::modificationNumberOf(snapshot);
    } else {
        logPaper("Unexpected JobQueueSnapshot object", m_printerAddress, kLogInfo);
    }
    logJobQue("Printer queue has " + std::to_string(jobs) + " jobs ", m_printerAddress, kLogInfo);
    if (setter != nullptr) {
        setter->update(root, jobsUri, type);
    }
    // The registry keeps the low 32 bits; the queue's stamp took all 64.
    return static_cast<uint32_t>(number);
}

// Holds the registry during all the reads and setter calls. A setter must not add or remove
// entries from its update: the recursive mutex would let it in, and the loop's references would
// dangle.
void qmowsRetrieval::readRegisteredJobQueues() {
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    for (JobQueueEntry& entry : m_jobQueueEntries) {
        entry.modificationNumber = getJobs(entry.jobsUri, entry.setter, entry.modificationNumber);
    }
}

// ---- refresh after the printer came back ----

void qmowsRetrieval::refreshJobQueueCollection() {
    // Stands before the early return, so it happens even when no queue is followed, and before the
    // read that follows.
    m_session->resetSchemaGeneration();
    RecursiveMutexLock registry(m_jobQueueEntriesMutex);
    if (m_jobQueueEntries.empty()) {
        return;
    }
    std::vector<JobQueueItem> items;
    if (readJobQueueCollection(items)) {
        updateJobQueueUris(items);
    }
}

// The caller must hold the registry. Entries and queue objects are matched by name; one that the
// new collection does not name keeps its old address.
void qmowsRetrieval::updateJobQueueUris(const std::vector<JobQueueItem>& items) {
    for (const JobQueueItem& item : printerPathItems(items)) {
        if (JobQueueEntry* entry = findJobQueueEntry(item.name)) {
            entry->jobsUri = item.uri + "/jobs/all";
            // The next poll then asks from 0 and no longer sends the number kept from before the
            // refresh.
            entry->modificationNumber = 0;
        }
        for (const auto& queue : m_jobQueues) {
            if (queue->getName() == item.name) {
                if (queue->getJobQueueUrl() != item.uri) {
                    queue->setJobQueueUrl(item.uri);
                }
                break;
            }
        }
    }
}

}  // namespace WebServiceHost
