/*
 * Builds and tears down the back-end of one printer and holds the state that the poll's walk and
 * the clients share: enable flags, last-read revisions, model pointers and callbacks. The tree
 * mask sets the flags, the readers' revisions show which trees have been read, and
 * reportTreesReadLater combines both to tell the client about latecomers. Alert loads and URI
 * copies run on client threads under their own mutexes, while the polling-time calls go through an
 * atomic pointer to the updater thread.
 */
#include "WS/retrieval/WSRetrieval.h"

#include <utility>

#include "WS/documents/WSAlertRetrieval.h"
#include "WS/documents/WSDeviceStatusRetrieval.h"
#include "WS/documents/WSSession.h"
#include "WS/jobs/WSJobOperations.h"
#include "WS/jobs/WSJobQueueOperations.h"
#include "WS/retrieval/JobQueueImpl.h"
#include "WS/retrieval/WSPaperListService.h"
#include "platform/MutexLock.h"
#include "printer/core/CoreLog.h"
#include "printer/status/IDeviceStatusSetter.h"
#include "soap10H.h"
#include "soap20H.h"
#include "updaterThread/UpdaterThread.h"

namespace WebServiceHost {

namespace {

const char kUnit[] = "WS/WSRetrieval";
}  // namespace

// Members are initialised in declaration order, not in the order of this list. The paper-list
// service is declared last because its constructor uses the session and writes m_paperUpdater,
// which must both be initialised by then.
qmowsRetrieval::qmowsRetrieval(const std::string& printerAddress, uint64_t timeoutMicroseconds,
                               uint32_t fallbackPort, bool skipFirstWake)
    : m_uploadPath("/QMOWebServices/TL/PM/Upload.xml"),
      m_uploadHeader("Content-Disposition: filename=\"file.oms\""),
      m_uploadOkStatus("OK"),
      m_packageStatusPath("/QMOWebServices/TL/PM/PackageManagerStatus.xml"),
      m_printerAddress(printerAddress),
      m_session(new qmowsSession(printerAddress, timeoutMicroseconds, fallbackPort)),
      m_skipFirstWake(skipFirstWake),
      m_fallbackPort(fallbackPort),
      m_paperListService(std::make_unique<qmowsPaperListService>(*this)) {
    // Made in the body because both operation objects are declared before m_session: in the
    // initialiser list they would be built while the session pointer was still unset.
    m_jobQueueOperations = std::make_unique<qmowsJobQueueOperations>(m_session.get());
    m_jobOperations = std::make_unique<qmowsJobOperations>(m_session.get());
}

// The queue objects go first: they reach into the registry, the operations
// and the job-model lock.
qmowsRetrieval::~qmowsRetrieval() {
    // Members are destroyed in reverse declaration order, which would free the session and the
    // operations before the queues that use them. Clearing here, while every member is still
    // alive, avoids that.
    m_jobQueues.clear();
}

void qmowsRetrieval::applyTreeMask(uint32_t mask) {
    // MaskAllTrees is folded into each test, so 0x6 turns on device status and media system only,
    // 0x1 turns on all ten trees, and 0 turns all of them off.
    auto on = [mask](uint32_t bit) { return (mask & (bit | MaskAllTrees)) != 0; };
    m_deviceStatusEnabled = on(MaskDeviceStatus);
    m_mediaSystemEnabled = on(MaskMediaSystem);
    m_identificationEnabled = on(MaskIdentification);
    m_inkSystemEnabled = on(MaskInkSystem);
    m_paperListEnabled = on(MaskPaperList);
    m_jobQueueSystemEnabled = on(MaskJobQueueSystem);
    m_alertsEnabled = on(MaskAlerts);
    m_signedIdentificationEnabled = on(MaskSignedIdentification);
    m_maintenanceEnabled = on(MaskMaintenance);
    m_printheadsEnabled = on(MaskPrintheads);
    // Also undoes an earlier setPrinterSettingsEnabled(true), so that call has to come after the
    // mask.
    m_printerSettingsEnabled = false;
}

uint32_t qmowsRetrieval::enabledTrees() const {
    // The reverse of applyTreeMask, with MaskAllTrees expanded: a mask of 0x1 comes back as 0xEFE.
    // A tree added there needs a row here too, or reportTreesReadLater will treat it as disabled.
    const std::pair<const std::atomic<bool>*, uint32_t> flags[] = {
        {&m_deviceStatusEnabled, MaskDeviceStatus},
        {&m_mediaSystemEnabled, MaskMediaSystem},
        {&m_identificationEnabled, MaskIdentification},
        {&m_inkSystemEnabled, MaskInkSystem},
        {&m_paperListEnabled, MaskPaperList},
        {&m_jobQueueSystemEnabled, MaskJobQueueSystem},
        {&m_alertsEnabled, MaskAlerts},
        {&m_signedIdentificationEnabled, MaskSignedIdentification},
        {&m_maintenanceEnabled, MaskMaintenance},
        {&m_printheadsEnabled, MaskPrintheads}};
    uint32_t mask = 0;
    for (const auto& flag : flags) {
        mask |= flag.first->load() ? flag.second : 0;
    }
    return mask;
}

int32_t qmowsRetrieval::lastRevisionRead(TreeMaskBit tree) const {
    switch (tree) {
        case MaskDeviceStatus:
            return m_deviceStatusRevision;
        case MaskMediaSystem:
            return m_mediaSystemRevision;
        case MaskIdentification:
            return m_identificationRevision;
        case MaskInkSystem:
            return m_inkSystemRevision;
        case MaskPaperList:
            return m_paperListRevision;
        case MaskAlerts:
            return m_alertsRevision;
        case MaskMaintenance:
            return m_maintenanceRevision;
        case MaskPrintheads:
            return m_printheadsRevision;
        default:
            // Job queues and signed identification keep no revision and end up here, so for them 0
            // does not mean unread.
            return 0;
    }
}

void qmowsRetrieval::setUnreadTreesCallback(UnreadTreesCallback callback, void* clientHandle) {
    m_unreadTreesCallback = callback;
    m_unreadTreesContext = clientHandle;
}

void qmowsRetrieval::setTreesUpdatedCallback(TreesUpdatedCallback callback, void* clientRoot) {
    m_treesUpdatedCallback = callback;
    m_treesUpdatedContext = clientRoot;
}

void qmowsRetrieval::setTreesReadLaterCallback(uint32_t trees, TreesReadLaterCallback callback,
                                               void* clientRoot) {
    // MaskAllTrees is dropped, not expanded: passing 0x1 alone watches nothing. The first walk
    // computes the pending set from this value, so trees set after that walk are never reported.
    m_treesWatchedLater = trees & ~static_cast<uint32_t>(MaskAllTrees);
    m_treesReadLaterCallback = callback;
    m_treesReadLaterContext = clientRoot;
}

uint32_t qmowsRetrieval::treesRead(uint32_t trees) const {
    uint32_t read = 0;
    // The test for 0 ends the loop when the shift pushes the top bit out; without it a mask with
    // bit 31 set would loop forever. For trees 0x24, with a media-system revision of 7 and a
    // paper-list revision of 0, the result is 0x4.
    for (uint32_t bit = 1; bit != 0 && bit <= trees; bit <<= 1) {
        if ((trees & bit) != 0 && lastRevisionRead(static_cast<TreeMaskBit>(bit)) != 0) {
            read |= bit;
        }
    }
    return read;
}

void qmowsRetrieval::reportTreesReadLater() {
    // The first call only records what is still owed and reports nothing. Watching 0xA0 with both
    // trees enabled and only the alerts read leaves 0x20 pending; the later walk that reads the
    // paper list reports 0x20 and leaves 0. A tree disabled at this moment never becomes pending.
    if (!m_treeWalkDone) {
        m_treeWalkDone = true;
        m_treesPendingLater = m_treesWatchedLater & enabledTrees() & ~treesRead(m_treesWatchedLater);
        return;
    }
    if (m_treesPendingLater == 0 || m_treesReadLaterCallback == nullptr) {
        return;
    }
    const uint32_t read = treesRead(m_treesPendingLater);
    if (read != 0) {
        // Cleared before the callback runs, so a tree is reported at most once.
        m_treesPendingLater &= ~read;
        m_treesReadLaterCallback(m_treesReadLaterContext, read);
    }
}

void qmowsRetrieval::setMaintenanceSubscribers(
    MaintenanceSubscriber<LiquidTankList>* liquidTanks, MaintenanceSubscriber<FilterList>* filters,
    MaintenanceSubscriber<CartridgeList>* cartridges,
    MaintenanceSubscriber<PreventiveKitList>* preventiveKits,
    MaintenanceSubscriber<CondensateCollectorList>* condensateCollectors,
    MaintenanceSubscriber<WasteCollectorList>* wasteCollectors,
    MaintenanceSubscriber<AirflowsKitList>* airflowsKits, MaintenanceSubscriber<PrintheadWiperList>* wipers) {
    // Replaces all eight subscribers together, so a null argument clears that kind's earlier one.
    // The pointers are not owned and must stay valid while the maintenance readers can announce
    // elements.
    m_liquidTankSubscriber = liquidTanks;
    m_filterSubscriber = filters;
    m_cartridgeSubscriber = cartridges;
    m_preventiveKitSubscriber = preventiveKits;
    m_condensateCollectorSubscriber = condensateCollectors;
    m_wasteCollectorSubscriber = wasteCollectors;
    m_airflowsKitSubscriber = airflowsKits;
    m_wiperSubscriber = wipers;
}

// ---- IPrinterUpdater ----

void qmowsRetrieval::setOutputDeviceSetter(Tolvane::IOutputDeviceSetter* setter) {
    // Like the slots below, stores a bare pointer without taking ownership; the target has to
    // outlive the readers' use of it.
    m_outputDeviceSetter = setter;
}
void qmowsRetrieval::setInputDeviceSetter(Tolvane::IInputDeviceSetter* setter) {
    m_inputDeviceSetter = setter;
}
void qmowsRetrieval::setCuttingDeviceSetter(Tolvane::ICuttingDeviceSetter* setter) {
    m_cuttingDeviceSetter = setter;
}
void qmowsRetrieval::setIdentificationSetter(Tolvane::IIdentificationSetter* setter) {
    m_identificationSetter = setter;
}
void qmowsRetrieval::setPaperListSetter(Tolvane::IPaperListSetter* setter) {
    m_paperListSetter = setter;
}
void qmowsRetrieval::setSlotGroupSetter(Tolvane::ISlotGroupSetter* setter) {
    m_slotGroupSetter = setter;
}
void qmowsRetrieval::setSlotSetter(Tolvane::ISlotSetter* setter) {
    m_slotSetter = setter;
}
void qmowsRetrieval::setSlotPHSetter(Tolvane::ISlotPHSetter* setter) {
    m_slotPHSetter = setter;
}
// A device status the model has just made already says NotInitialized; the
// slot only keeps the setter.
void qmowsRetrieval::setDeviceStatusSetter(Tolvane::IDeviceStatusSetter* setter) {
    m_deviceStatusSetter = setter;
}
void qmowsRetrieval::setMediaSystemSetter(Tolvane::IMediaSystemSetter* setter) {
    m_mediaSystemSetter = setter;
}
void qmowsRetrieval::setAlertsSetter(Tolvane::IAlertsSetter* setter) {
    m_alertsSetter = setter;
}
void qmowsRetrieval::setPrinterSettingsSetter(Tolvane::IPrinterSettingsSetter* setter) {
    m_printerSettingsSetter = setter;
}
void qmowsRetrieval::setPrintheadWipers(PrintheadWiperList* list) {
    // The list slots point at the model's own lists, so elements the maintenance readers add
    // appear in the model directly.
    m_printheadWipers = list;
}
void qmowsRetrieval::setAirflowsKits(AirflowsKitList* list) {
    m_airflowsKits = list;
}
void qmowsRetrieval::setWasteCollectors(WasteCollectorList* list) {
    m_wasteCollectors = list;
}
void qmowsRetrieval::setLiquidTanks(LiquidTankList* list) {
    m_liquidTanks = list;
}
void qmowsRetrieval::setFilters(FilterList* list) {
    m_filters = list;
}
void qmowsRetrieval::setCartridges(CartridgeList* list) {
    m_cartridges = list;
}
void qmowsRetrieval::setPreventiveKits(PreventiveKitList* list) {
    m_preventiveKits = list;
}
void qmowsRetrieval::setCondensateCollectors(CondensateCollectorList* list) {
    m_condensateCollectors = list;
}

// ---- IPollUpdater ----

uint32_t qmowsRetrieval::getPollingTime() {
    // Loaded once, so the null test and the call see the same pointer even if setUpdaterThread
    // runs in between. Without a thread the answer is 0.
    Tolvane::UpdaterThread* thread = m_updaterThread.load();
    return thread != nullptr ? thread->getPollingTime() : 0;
}

void qmowsRetrieval::setPollingTime(uint32_t milliseconds) {
    // Without an updater thread the value is dropped, not kept for a thread set later.
    if (Tolvane::UpdaterThread* thread = m_updaterThread.load()) {
        thread->setPollingTime(milliseconds);
    }
}

bool qmowsRetrieval::isRunning() {
    return m_session->isRunning();
}
bool qmowsRetrieval::isLastUpdateComplete() {
    return m_lastUpdateComplete.load();
}
bool qmowsRetrieval::start() {
    // Nothing to start here: the first request is made by the first update.
    return true;
}
void qmowsRetrieval::stop() {
    // The session stops first because the export uses it too; waiting for the export before that
    // could block on a request that nothing had ended.
    m_session->stop();
    m_paperListService->stopExport();
}
bool qmowsRetrieval::isConnected() {
    return m_connected.load();
}

// ---- IRetrievalBackEnd ----

Tolvane::PrinterGetters qmowsRetrieval::getGetters() {
    Tolvane::PrinterGetters getters;
    // Bare pointers into this object, valid only as long as the retrieval lives.
    getters.alerts = this;
    getters.paperList = m_paperListService.get();
    getters.jobQueues = this;
    return getters;
}

void qmowsRetrieval::setUpdaterThread(Tolvane::UpdaterThread* thread) {
    m_updaterThread = thread;
}
std::string qmowsRetrieval::getAddress() const {
    return m_printerAddress;
}
uint32_t qmowsRetrieval::getHttpsPort() const {
    return 443;
}
uint32_t qmowsRetrieval::getHttpPort() const {
    return m_fallbackPort;
}

// ---- IAlertsGetter ----

// Before a walk has met the Alerts tree there is nothing to read them from:
// the list is left as it is (and the user counted all the same).
bool qmowsRetrieval::loadAlerts(Tolvane::AlertList& alerts) {
    bool read = false;
    {
        // Held for the whole load, since the walk creates the alert retrieval under the same mutex
        // on the updater thread.
        std::lock_guard<std::mutex> guard(m_alertRetrievalMutex);
        if (m_alertRetrieval) {
            read = m_alertRetrieval->loadRegisteredAlerts(alerts);
        }
    }
    // Counted even when nothing was loaded, so a false result still needs its releaseAlerts;
    // otherwise the count stays too high.
    ++m_alertUsers;
    return read;
}

void qmowsRetrieval::releaseAlerts(Tolvane::AlertList& alerts) {
    // Drops the count whether or not an alert retrieval exists, mirroring loadAlerts.
    --m_alertUsers;
    std::lock_guard<std::mutex> guard(m_alertRetrievalMutex);
    if (m_alertRetrieval) {
        m_alertRetrieval->releaseAlerts(alerts);
    }
}

int qmowsRetrieval::addAlertsUser() {
    // Returns the count before the increment: the first user gets 0 and leaves the count at 1.
    return m_alertUsers.fetch_add(1);
}

std::string qmowsRetrieval::getPaperListHref() const {
    MutexLock guard(m_hrefMutex);
    // The returned copy is made before the guard unlocks, so the walk can't change the text
    // halfway through. It is empty until a URI has been stored.
    return m_paperListHref;
}

std::string qmowsRetrieval::getJobQueueSystemHref() const {
    MutexLock guard(m_hrefMutex);
    return m_jobQueueSystemHref;
}

void qmowsRetrieval::assertion(int line, const std::string& text) const {
    // The address tells apart the messages of several printers in one log.
    reportAssertion(kUnit, line, text, m_printerAddress);
}

}  // namespace WebServiceHost
