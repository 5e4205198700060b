// One poll of the web-service retrieval: the Discovery request, the
// first-contact wake-up, the power state, and the walk over the Discovery's
// tree nodes of either schema generation.
#include <utility>

#include "WS/documents/WSAlertRetrieval.h"
#include "WS/documents/WSDeviceStatusRetrieval.h"
#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "platform/MutexLock.h"
#include "printer/core/CoreLog.h"
#include "printer/status/IDeviceStatusSetter.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// Runs one poll per update() call: requests the Discovery document, copies what it needs into
// facts independent of the schema generation's classes, settles the power state and, on an awake
// printer, passes the enabled trees to their readers. Revision fields steer the reading: a tree
// whose ModificationNumber equals the stored revision is skipped, and 0 stands for a tree not
// read; job queues are the exception and are read whenever listed. After first contact, the bytes
// and facts of a complete walk are kept, so that the next poll can walk them again when the same
// reply returns.
const char kDiscoveryPath[] = "/QMOWebServices/TL/Discovery.xml";
const char kDiscoveryQuery[] = "flavor=brevan";

// The Tree nodes of a Discovery of either generation, in document order. A
// node without a name or a URI names no tree and is left out; a missing
// ModificationNumber reads 0 (the revision of a tree never read, so such a
// tree is never requested).
template <class Collection>
std::vector<qmowsRetrieval::TreeNode> treeNodesOf(const Collection* trees) {
    std::vector<qmowsRetrieval::TreeNode> nodes;
    if (trees == nullptr) {
        return nodes;
    }
    nodes.reserve(trees->Tree.size());
    for (const auto& tree : trees->Tree) {
        if (tree.Name.empty() || tree.URI.empty()) {
            continue;
        }
        nodes.push_back(
            {tree.Name, tree.URI, tree.ModificationNumber != nullptr ? *tree.ModificationNumber : 0});
    }
    return nodes;
}

// Of several nodes with the same name the first in document order is returned, or null if there is
// none. The pointer leads into trees and holds only as long as that vector is left unchanged.
const qmowsRetrieval::TreeNode* firstNamed(const std::vector<qmowsRetrieval::TreeNode>& trees,
                                           const char* name) {
    for (const auto& node : trees) {
        if (node.name == name) {
            return &node;
        }
    }
    return nullptr;
}

// The Discovery request of a poll (and of a first-contact wake-up).
void* requestDiscoveryOf(qmowsSession& session, int& documentType, qmowsSession::RepeatedReply* repeated) {
    documentType = 0;
    return session.getTree(kDiscoveryPath, documentType, "Discovery", nullptr, kDiscoveryQuery, repeated);
}

// What the walk takes from a Discovery root of either generation.
template <class Root>
qmowsRetrieval::DiscoveryFacts factsOf(const Root* root, int documentType, int generation) {
    // Names, URIs and numbers are copied by value, which lets the facts outlive the parsed
    // document in the tree context. Major and minor are filled only when hasSchemaVersion is set.
    qmowsRetrieval::DiscoveryFacts facts;
    facts.documentType = documentType;
    facts.generation = generation;
    facts.trees = treeNodesOf(root->Trees);
    if (const auto* version = root->SchemaVersion) {
        facts.hasSchemaVersion = true;
        facts.major = version->Major;
        facts.minor = version->Minor;
    }
    return facts;
}

// Frees what the poll parsed in the tree context, whichever way it ends.
class TreeContextCleaner {
public:
    explicit TreeContextCleaner(qmowsSession& session) : session_(session) {}
    ~TreeContextCleaner() { session_.cleanTreeContext(); }
    TreeContextCleaner(const TreeContextCleaner&) = delete;
    TreeContextCleaner& operator=(const TreeContextCleaner&) = delete;

private:
    qmowsSession& session_;
};

}  // namespace

void* qmowsRetrieval::requestDiscovery(int& documentType) {
    return requestDiscoveryOf(*m_session, documentType, nullptr);
}

OptionalEnum<PrinterStatus> qmowsRetrieval::printerStatusOf(void* discovery, int documentType) {
    // The session's power modes carry the numbers of the printer statuses
    // they stand for: Online 1, PowerSave 2, no usable mode 3 (Unreachable),
    // SystemCrashed 8, an unlisted code 0.
    const OptionalEnum<PowerMode> mode = m_session->getDiscoveryPowerMode(discovery, documentType);
    // The cast works only as long as PowerMode and PrinterStatus keep the same numbers;
    // renumbering either one would change the reported status without a compile error.
    return OptionalEnum<PrinterStatus>(true, static_cast<PrinterStatus>(mode.value));
}

// A repeated reply needs no look at its power mode: update() keeps a reply only when its walk
// ended with polled.awake set.
OptionalEnum<PrinterStatus> qmowsRetrieval::printerStatusOf(const PolledDiscovery& polled) {
    if (polled.known) {
        return OptionalEnum<PrinterStatus>(true, PrinterStatusAwake);
    }
    return printerStatusOf(polled.root, polled.documentType);
}

void qmowsRetrieval::setTopLevelStatus(PrinterStatus status) {
    if (m_deviceStatusSetter != nullptr) {
        m_deviceStatusSetter->setTopLevelStatus(OptionalEnum<PrinterStatus>(true, status), false);
    }
}

// firstUpdate and first contact are separate things: the caller's flag makes an incomplete walk
// count as a failed update, while m_firstUpdateDone decides whether the wake-up may run. The
// result is both returned and stored in m_lastUpdateComplete.
bool qmowsRetrieval::update(bool firstUpdate) {
    m_lastUpdateComplete = true;
    const bool firstContact = !m_firstUpdateDone;
    {
        // polled.root points into the tree context, which is emptied at the closing brace of this
        // block. Only copied data may leave the block, as the body and facts kept in
        // m_knownDiscovery do.
        const TreeContextCleaner cleaner(*m_session);
        // A known Discovery stands for its bytes only after first contact:
        // the walk over it then runs as over the parsed document (the job
        // reads, the callbacks, the completion), with the power state Awake
        // it was known with.
        qmowsSession::RepeatedReply repeated;
        if (!firstContact && m_knownDiscovery) {
            repeated.knownBody = &m_knownDiscovery->body;
            repeated.knownGeneration = m_knownDiscovery->sessionGeneration;
        }
        PolledDiscovery polled;
        polled.root = requestDiscoveryOf(*m_session, polled.documentType, &repeated);
        DiscoveryFacts parsed;
        // Points at the kept facts or at the local copy, and stays null for a document that is
        // neither generation's Discovery. The walk reads through it, so m_knownDiscovery must not
        // be reset or replaced before the walk is over.
        const DiscoveryFacts* facts = nullptr;
        if (repeated.unchanged) {
            polled.known = true;
            polled.documentType = m_knownDiscovery->facts.documentType;
            facts = &m_knownDiscovery->facts;
        } else if (polled.documentType == SOAP_TYPE_soap10_Discovery) {
            parsed = factsOf(static_cast<soap10::Discovery*>(polled.root), polled.documentType, 1);
            facts = &parsed;
        } else if (polled.documentType == SOAP_TYPE_soap20_qmows2ns__Discovery) {
            parsed = factsOf(static_cast<soap20::qmows2ns__Discovery*>(polled.root), polled.documentType, 2);
            facts = &parsed;
        }
        if (polled.root != nullptr || polled.known) {
            m_connected = true;
            if (facts != nullptr) {
                m_lastUpdateComplete = updateFromDiscovery(firstUpdate, polled, *facts);
            } else {
                logDiscov("Unexpected Discovery object", m_printerAddress, 0);
                m_lastUpdateComplete = false;
            }
        } else {
            logCore("Error: Discovery Error", m_printerAddress, 0);
            if (!m_firstUpdateDone) {
                const int failure = m_session->getTreeErrorClass();
                if (failure == -8 || failure == -10) {
                    logCore("Error: TCP Error and first connection, dismiss printer", m_printerAddress, 0);
                }
            }
            setTopLevelStatus(PrinterStatusUnreachable);
            // Forgetting the revision has the DeviceStatus tree read again once the printer
            // answers, even with an unchanged number: with 7 stored, a node offering 7 would be
            // skipped; with 0 stored it is read.
            m_deviceStatusRevision = 0;
            m_lastUpdateComplete = false;
        }
        // Only the reply of a complete walk on an awake printer is known: a
        // tree left unread, a sleeping printer or a failed poll makes the
        // next reply parsed again.
        const bool keep =
            !firstContact && facts != nullptr && polled.awake && allEnabledTreesRead(facts->generation);
        // A first-contact reply is not kept either, since the wake-up may have replaced the
        // document these bytes belong to. After a repeated reply that passes the test, the kept
        // entry simply stays.
        if (!keep) {
            m_knownDiscovery.reset();
        } else if (!polled.known) {
            std::unique_ptr<KnownDiscovery> known(new KnownDiscovery());
            known->body = std::move(repeated.receivedBody);
            known->sessionGeneration = repeated.receivedGeneration;
            // facts may point at parsed, so nothing may read through facts after this move.
            known->facts = std::move(parsed);
            m_knownDiscovery = std::move(known);
        }
    }
    // Set after a failed poll too, so the wake-up belongs to the first attempt and not to the
    // first success.
    m_firstUpdateDone = true;
    return m_lastUpdateComplete;
}

// Waking starts if sendWakeRequest returns nonzero or, failing that, the Discovery reports Sleep;
// otherwise the method returns true with both arguments unchanged.
bool qmowsRetrieval::wakeUpOnFirstContact(void*& discovery, int& documentType) {
    bool wake = m_session->sendWakeRequest() != 0;
    if (!wake && printerStatusOf(discovery, documentType).value == PrinterStatusSleep) {
        logCore("Device status is: DEVICE_SLEEP", m_printerAddress, 0);
        wake = true;
    }
    if (!wake) {
        return true;
    }
    if (!m_session->wakeUp(firstContactWakeTimeoutMs_)) {
        return false;
    }
    // The old reply still carries the power mode from before the wake-up, so the document is
    // requested again and both arguments are replaced. The caller goes on to walk the facts copied
    // from the first reply.
    discovery = requestDiscovery(documentType);
    const int32_t status = printerStatusOf(discovery, documentType).value;
    return status != PrinterStatusSleep && status != PrinterStatusUnreachable &&
           status != PrinterStatusNotInitialized;
}

// Returns true for a printer that sleeps or has system errors: its trees are not read, but that
// does not count as a failed update. False comes from a failed wake-up or, with firstUpdate, from
// enabled trees still unread.
bool qmowsRetrieval::updateFromDiscovery(bool firstUpdate, PolledDiscovery& polled,
                                         const DiscoveryFacts& facts) {
    const int generation = facts.generation;
    const std::vector<TreeNode>& trees = facts.trees;
    if (!m_firstUpdateDone && !m_skipFirstWake) {
        if (!wakeUpOnFirstContact(polled.root, polled.documentType)) {
            if (m_deviceStatusSetter != nullptr) {
                m_deviceStatusSetter->setAllTreesRead(false);
            }
            setTopLevelStatus(PrinterStatusUnreachable);
            m_deviceStatusRevision = 0;
            return false;
        }
        if (facts.hasSchemaVersion) {
            logCore(
                "Tolvane: remote version=" + std::to_string(facts.major) + "." + std::to_string(facts.minor),
                m_printerAddress, 0);
        } else {
            assertion(__LINE__, "Error: Missing required schema version");
        }
    } else if (printerStatusOf(polled).value == PrinterStatusSleep) {
        setTopLevelStatus(PrinterStatusSleep);
        m_deviceStatusRevision = 0;
    }

    const int32_t power = printerStatusOf(polled).value;
    polled.awake = power == PrinterStatusAwake;
    if (power == PrinterStatusWithSystemErrors) {
        setTopLevelStatus(PrinterStatusWithSystemErrors);
        return true;
    }
    if (power != PrinterStatusAwake) {
        return true;
    }

    if (trees.empty()) {
        assertion(__LINE__, "Error: discovery WS didn't return tree nodes!");
        return firstUpdate ? allEnabledTreesRead(generation) : true;
    }

    // Runs ahead of the loop, wherever the node stands in the document, so a job queue refresh it
    // triggers comes before the JobQueueSystem node is handled.
    readDeviceStatusNode(trees);

    // Read on change: the reader's 0 stores the new revision.
    auto onChange = [](const TreeNode& node, int32_t& revision, auto&& reader) {
        // Any difference counts, not only a higher number, so a counter that starts over is
        // noticed as well. With revision 4 stored and 5 offered, a failed read leaves 4 and the
        // next walk tries again.
        if (node.modificationNumber != revision && reader(node.uri) == ReadOk) {
            revision = node.modificationNumber;
        }
    };
    for (const TreeNode& node : trees) {
        const std::string& name = node.name;
        if (name == "MediaSystem" && m_mediaSystemEnabled) {
            onChange(node, m_mediaSystemRevision,
                     [this](const std::string& uri) { return updateMediaSystem(uri); });
        } else if (name == "Identification" && m_identificationEnabled) {
            readIdentificationNode(node, trees);
        } else if (name == "InkSystem" && m_inkSystemEnabled) {
            onChange(node, m_inkSystemRevision,
                     [this](const std::string& uri) { return updateInkSystem(uri); });
        } else if (generation == 1) {
            // Printheads, maintenance and settings trees are not looked at in generation 1, which
            // matches allEnabledTreesRead: it does not wait for the first two there.
            if (name == "PaperListStatus" && m_paperListEnabled) {
                readPaperListNode(node);
            } else if (name == "JobQueueSystem" && m_jobQueueSystemEnabled) {
                readJobQueueSystemNode(node);
            } else if (name == "Alerts" && m_alertsEnabled) {
                readAlertsNode(node);
            }
        } else if (name == "PrintheadsStatus" && m_printheadsEnabled) {
            onChange(node, m_printheadsRevision,
                     [this](const std::string& uri) { return updatePrintheads(uri); });
        } else if (name == "PrinterMaintenance" && m_maintenanceEnabled) {
            onChange(node, m_maintenanceRevision,
                     [this](const std::string& uri) { return updatePrinterMaintenance(uri); });
        } else if (name == "PrinterSettings" && m_printerSettingsEnabled) {
            onChange(node, m_printerSettingsRevision,
                     [this](const std::string& uri) { return updatePrinterSettings(uri); });
        } else if (name == "PaperListStatus" && m_paperListEnabled) {
            readPaperListNode(node);
        } else if (name == "JobQueueSystem" && m_jobQueueSystemEnabled) {
            readJobQueueSystemNode(node);
        } else if (name == "Alerts" && m_alertsEnabled) {
            readAlertsNode(node);
        }
    }

    const bool allRead = allEnabledTreesRead(generation);
    if (!allRead) {
        if (m_unreadTreesCallback != nullptr) {
            // The callback is taken out of its field before the call, so it runs once per
            // registration and may register a successor that is not wiped afterwards.
            const UnreadTreesCallback callback = std::exchange(m_unreadTreesCallback, nullptr);
            callback(m_unreadTreesContext, this);
        }
        assertion(__LINE__, "Error: not all WS trees are OK!");
    }
    if (m_treesUpdatedCallback != nullptr) {
        const TreesUpdatedCallback callback = std::exchange(m_treesUpdatedCallback, nullptr);
        callback(m_treesUpdatedContext);
    }
    reportTreesReadLater();
    if (allRead && m_deviceStatusSetter != nullptr) {
        m_deviceStatusSetter->setAllTreesRead(true);
    }
    return firstUpdate ? allRead : true;
}

void qmowsRetrieval::readDeviceStatusNode(const std::vector<TreeNode>& trees) {
    if (!m_deviceStatusEnabled) {
        return;
    }
    const TreeNode* node = nullptr;
    for (const TreeNode& candidate : trees) {
        if (candidate.name == "DeviceStatus" || candidate.name == "Status") {
            node = &candidate;
            break;
        }
    }
    if (node == nullptr || node->modificationNumber == m_deviceStatusRevision ||
        m_deviceStatusSetter == nullptr) {
        return;
    }
    if (!m_deviceStatusRetrieval) {
        m_deviceStatusRetrieval.reset(
            new qmowsDeviceStatusRetrieval(m_printerAddress, m_session.get(), m_deviceStatusSetter));
    }
    int change = qmowsDeviceStatusRetrieval::ReachabilitySame;
    if (m_deviceStatusRetrieval->update(node->uri, change) == ReadOk) {
        if (change == qmowsDeviceStatusRetrieval::BecameReachable) {
            refreshJobQueueCollection();
        }
        m_deviceStatusRevision = node->modificationNumber;
    }
}

void qmowsRetrieval::readIdentificationNode(const TreeNode& node, const std::vector<TreeNode>& trees) {
    if (node.modificationNumber == m_identificationRevision) {
        return;
    }
    std::string path = node.uri;
    if (m_signedIdentificationEnabled) {
        const TreeNode* sign = firstNamed(trees, "SignV1");
        if (sign == nullptr) {
            assertion(__LINE__, "Error: no Sign tree found");
            return;
        }
        path = sign->uri;
        // path.back() needs a non-empty string, which holds because treeNodesOf leaves out nodes
        // without a URI. A SignV1 URI of /x/Sign and the name Identification give
        // /x/Sign/Identification.
        if (path.back() != '/') {
            path += '/';
        }
        path += node.name;
    }
    if (updateIdentification(path, m_identificationRevision != 0) == ReadOk) {
        m_identificationRevision = node.modificationNumber;
    }
}

void qmowsRetrieval::readPaperListNode(const TreeNode& node) {
    if (node.modificationNumber == m_paperListRevision) {
        return;
    }
    if (checkPaperListVersion(node.uri, m_paperListRevision != 0) == ReadOk) {
        m_paperListRevision = node.modificationNumber;
        // The mutex covers only the shared href, not the request before it; the href is published
        // once the tree has been read.
        MutexLock guard(m_hrefMutex);
        m_paperListHref = node.uri;
    }
}

void qmowsRetrieval::readJobQueueSystemNode(const TreeNode& node) {
    {
        // Only the first URI seen is kept. The lock ends with this block, so the queue reads below
        // run without it.
        MutexLock guard(m_hrefMutex);
        if (m_jobQueueSystemHref.empty()) {
            m_jobQueueSystemHref = node.uri;
        }
    }
    readRegisteredJobQueues();
}

void qmowsRetrieval::readAlertsNode(const TreeNode& node) {
    if (!m_alertRetrieval) {
        std::lock_guard<std::mutex> guard(m_alertRetrievalMutex);
        m_alertRetrieval.reset(
            new qmowsAlertRetrieval(m_printerAddress, node.uri, m_session.get(), m_alertsSetter));
        // First sight only creates the reader and notes the revision without calling
        // updateActiveAlerts; a nonzero revision already counts as read in allEnabledTreesRead.
        m_alertsRevision = node.modificationNumber;
        return;
    }
    // Without alert users the revision is not moved forward, so a change that happened meanwhile
    // is still seen as a difference once there is a user.
    if (m_alertUsers.load() > 0 && node.modificationNumber != m_alertsRevision &&
        m_alertRetrieval->updateActiveAlerts() == ReadOk) {
        m_alertsRevision = node.modificationNumber;
    }
}

// A disabled tree counts as read, an enabled one once its revision is not 0. Printer settings and
// job queues take no part, so they cannot hold up completion.
bool qmowsRetrieval::allEnabledTreesRead(int generation) const {
    auto read = [](const std::atomic<bool>& enabled, int32_t revision) { return !enabled || revision != 0; };
    const bool shared = read(m_mediaSystemEnabled, m_mediaSystemRevision) &&
                        read(m_identificationEnabled, m_identificationRevision) &&
                        read(m_inkSystemEnabled, m_inkSystemRevision) &&
                        read(m_deviceStatusEnabled, m_deviceStatusRevision) &&
                        read(m_paperListEnabled, m_paperListRevision) &&
                        read(m_alertsEnabled, m_alertsRevision);
    if (generation == 1) {
        return shared;
    }
    return shared && read(m_printheadsEnabled, m_printheadsRevision) &&
           read(m_maintenanceEnabled, m_maintenanceRevision);
}

}  // namespace WebServiceHost
