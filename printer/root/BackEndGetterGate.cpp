/*
 * Forwards each request to one of three stored pointers, holding the shared side of gate_ from
 * before the null test until the target has returned. Several requests can therefore run in a
 * back-end side by side, while replace takes the exclusive side and gets in only when none is
 * left. A request that starts after replace has returned reads the new pointers. Each target is
 * tested for null on its own, so a back-end can offer alerts, for instance, without job queues.
 */
#include "printer/root/BackEndGetterGate.h"

#include <mutex>

namespace Tolvane {

BackEndGetterGate::BackEndGetterGate(const PrinterGetters& targets) : targets_(targets) {}

BackEndGetterGate::~BackEndGetterGate() = default;

void BackEndGetterGate::replace(const PrinterGetters& targets) {
    // Blocks until each shared holder has left. A forwarded request that came here on its own
    // thread would wait for itself, because a std::shared_mutex is not recursive.
    std::unique_lock<std::shared_mutex> exclusive(gate_);
    targets_ = targets;
}

void BackEndGetterGate::getPaperList(IPaperListStatus::PaperList& papers,
                                     const IPaperListStatus::LocaleFilter& locales) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    // Without a target, papers keeps whatever the caller put in it; nothing is cleared here.
    if (targets_.paperList != nullptr) {
        targets_.paperList->getPaperList(papers, locales);
    }
}

void BackEndGetterGate::getCategoryList(IPaperListStatus::CategoryList& categories) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    if (targets_.paperList != nullptr) {
        targets_.paperList->getCategoryList(categories);
    }
}

bool BackEndGetterGate::doImportPaperPreset(const char* preset, int32_t& importStatus) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    // The && stops at a null target, so importStatus is then left unwritten and only the false
    // tells the caller.
    return targets_.paperList != nullptr && targets_.paperList->doImportPaperPreset(preset, importStatus);
}

bool BackEndGetterGate::checkImportStatus(int32_t& importStatus) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    return targets_.paperList != nullptr && targets_.paperList->checkImportStatus(importStatus);
}

bool BackEndGetterGate::loadAlerts(AlertList& alerts) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    return targets_.alerts != nullptr && targets_.alerts->loadAlerts(alerts);
}

void BackEndGetterGate::releaseAlerts(AlertList& alerts) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    if (targets_.alerts != nullptr) {
        targets_.alerts->releaseAlerts(alerts);
    }
}

int BackEndGetterGate::addAlertsUser() {
    std::shared_lock<std::shared_mutex> shared(gate_);
    return targets_.alerts != nullptr ? targets_.alerts->addAlertsUser() : 0;
}

void BackEndGetterGate::getJobQueues(IJobQueueSystemStatus::JobQueueList& queues,
                                     const std::string& clientUuid) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    if (targets_.jobQueues != nullptr) {
        targets_.jobQueues->getJobQueues(queues, clientUuid);
    }
}

bool BackEndGetterGate::findJobQueue(const std::string& name, bool addRef) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    return targets_.jobQueues != nullptr && targets_.jobQueues->findJobQueue(name, addRef);
}

void BackEndGetterGate::addJobQueue(const std::string& name, const std::string& jobsUri,
                                    IJobQueueSetter* setter, uint32_t modificationNumber, bool addRef) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    if (targets_.jobQueues != nullptr) {
        targets_.jobQueues->addJobQueue(name, jobsUri, setter, modificationNumber, addRef);
    }
}

void BackEndGetterGate::removeJobQueue(const std::string& name) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    if (targets_.jobQueues != nullptr) {
        targets_.jobQueues->removeJobQueue(name);
    }
}

uint32_t BackEndGetterGate::getJobs(const std::string& jobsUri, IJobQueueSetter* setter,
                                    uint32_t fromModificationNumber) {
    std::shared_lock<std::shared_mutex> shared(gate_);
    // The result is computed before shared is destroyed, so the lock covers the whole call,
    // including whatever the target does with setter.
    return targets_.jobQueues != nullptr
               ? targets_.jobQueues->getJobs(jobsUri, setter, fromModificationNumber)
               : 0;
}

}  // namespace Tolvane
