// The REST back-end of one printer. The back-end chooser starts it once per
// polling period until the printer answers the services discovery; from
// then on every poll reads the enabled resources in full (identity,
// configuration and job-ticket defaults; public and private supplies; media
// configuration) and writes the identification, the ink slots and groups,
// the printhead slots and the input devices of the model. The client's
// connection status becomes the printer's top-level status (Awake,
// Unreachable); after the first connection only reads fail. REST printers
// have no job queues, alerts or paper lists here.
//
//   RlxRetrieval rest(settings);          // nothing is sent yet
//   printer.setUpdater(&rest, rest.getGetters());
//   if (rest.start()) rest.update(true);
//
// Threads: start, update and the polling-time calls run on the printer's
// updater thread; stop on the thread that ends the chooser, possibly during
// an update, which it ends soon; updateCredentials on a client thread. The
// connection listener runs on the client's connect task while start waits
// for it. The flags and the device-status setter are atomic; the other
// setters are handed over before polling starts. Passwords and tokens never
// reach a log line.
#ifndef ZVTL_RLX_RLXRETRIEVAL_H
#define ZVTL_RLX_RLXRETRIEVAL_H

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "printer/jobs/IJobQueueGetter.h"
#include "printer/status/IAlertsGetter.h"
#include "printer/status/IPaperListGetter.h"
#include "rlx/ConnectionStatusSubscription.h"
#include "rlx/RlxClient.h"
#include "rlx/RlxInkRetrieval.h"
#include "rlx/RlxInputDevicesRetrieval.h"
#include "rlx/RlxParser.h"
#include "rlx/RlxPrintheadsRetrieval.h"
#include "updaterThread/IRetrievalBackEnd.h"
#include "vrelkit/Connection/ConnectionSettings.h"

namespace Tolvane {

class IDeviceStatusSetter;
class IIdentificationSetter;

class RlxRetrieval : public IRetrievalBackEnd,
                     public IPaperListGetter,
                     public IJobQueueGetter,
                     public IAlertsGetter {
public:
    using RlxClient = quarn::ws::rlx::trevisk::RlxClient;

    static constexpr const char* kIdentity = "vnd.zv.rlx.service.system.version.1.resource.identity";
    static constexpr const char* kConfiguration =
        "vnd.zv.rlx.service.system.version.1.resource.configuration";
    static constexpr const char* kJobTicketDefaults =
        "vnd.zv.rlx.service.jobTicket.version.1.resource.configurationDefaultsList";
    static constexpr const char* kSuppliesPublic =
        "vnd.zv.rlx.service.supply.version.1.resource.suppliesPublic";
    static constexpr const char* kSuppliesPrivate =
        "vnd.zv.rlx.service.supply.version.1.resource.suppliesPrivate";
    static constexpr const char* kMediaConfiguration =
        "vnd.zv.rlx.service.media.version.1.resource.configuration";

    // Builds the client from the settings; sends nothing.
    explicit RlxRetrieval(const ConnectionSettings& settings);
    RlxRetrieval(const RlxRetrieval&) = delete;
    RlxRetrieval& operator=(const RlxRetrieval&) = delete;
    ~RlxRetrieval() override;

    // IPrinterUpdater: only identification, device status, input devices,
    // slot groups, slots and printhead slots are kept.
    void setOutputDeviceSetter(IOutputDeviceSetter*) override {}
    void setInputDeviceSetter(IInputDeviceSetter* setter) override;
    void setCuttingDeviceSetter(ICuttingDeviceSetter*) override {}
    void setIdentificationSetter(IIdentificationSetter* setter) override;
    void setPaperListSetter(IPaperListSetter*) override {}
    void setSlotGroupSetter(ISlotGroupSetter* setter) override;
    void setSlotSetter(ISlotSetter* setter) override;
    void setSlotPHSetter(ISlotPHSetter* setter) override;
    // Keeps the setter and gives it NotInitialized, keeping the current
    // status.
    void setDeviceStatusSetter(IDeviceStatusSetter* setter) override;
    void setMediaSystemSetter(IMediaSystemSetter*) override {}
    void setAlertsSetter(IAlertsSetter*) override {}
    void setPrinterSettingsSetter(IPrinterSettingsSetter*) override {}
    void setPrintheadWipers(PrintheadWiperList*) override {}
    void setAirflowsKits(AirflowsKitList*) override {}
    void setWasteCollectors(WasteCollectorList*) override {}
    void setLiquidTanks(LiquidTankList*) override {}
    void setFilters(FilterList*) override {}
    void setCartridges(CartridgeList*) override {}
    void setPreventiveKits(PreventiveKitList*) override {}
    void setCondensateCollectors(CondensateCollectorList*) override {}

    // IPaperListGetter: no paper lists; an import is never accepted.
    void getPaperList(IPaperListStatus::PaperList&, const IPaperListStatus::LocaleFilter&) override {}
    void getCategoryList(IPaperListStatus::CategoryList&) override {}
    bool doImportPaperPreset(const char*, int32_t&) override { return false; }
    bool checkImportStatus(int32_t&) override { return false; }
    // IJobQueueGetter: no job queues.
    void getJobQueues(IJobQueueSystemStatus::JobQueueList&, const std::string&) override {}
    bool findJobQueue(const std::string&, bool) override { return false; }
    void addJobQueue(const std::string&, const std::string&, IJobQueueSetter*, uint32_t, bool) override {}
    void removeJobQueue(const std::string&) override {}
    uint32_t getJobs(const std::string&, IJobQueueSetter*, uint32_t) override { return 0; }
    // IAlertsGetter: no alerts (the empty list is all the printer has).
    bool loadAlerts(AlertList&) override { return true; }
    void releaseAlerts(AlertList&) override {}
    int addAlertsUser() override { return 0; }

    // IPollUpdater
    uint32_t getPollingTime() override;
    void setPollingTime(uint32_t milliseconds) override;
    // One poll (doUpdate); true when every enabled tree was read.
    bool update(bool first) override;
    bool isRunning() override;
    bool isLastUpdateComplete() override;
    // Connects and reads the services discovery; true when the printer
    // answered. Makes the resource handlers of the enabled trees.
    bool start() override;
    // Cancels the client for good (a transfer under way aborts).
    void stop() override;
    // Set by the first successful start, never cleared.
    bool isConnected() override;

    // IRetrievalBackEnd
    PrinterGetters getGetters() override;
    void setUpdaterThread(UpdaterThread* thread) override;
    std::string getAddress() const override;
    uint32_t getHttpsPort() const override;
    uint32_t getHttpPort() const override;

    // New credentials for the next token request; a null text keeps the one
    // held.
    void updateCredentials(const char* user, const char* password);
    // Runs once, after the first update, whatever its result.
    void setTreesReadCallback(std::function<void()> callback);
    // Of the resources (RLX_RESOURCE_* bits of identity, supplies,
    // printheads and media configuration) enabled and left unread by the
    // first update, each later update that reads some for the first time
    // calls callback once with them, at its end; each resource at most once.
    void setTreesReadLaterCallback(uint64_t resources, std::function<void(uint64_t resources)> callback);

    // From the connection listener (the connect task's thread).
    void onConnectionStatusChange(RlxClient::ConnectionStatus status);

    // Calls each on every public supply entry of supplyType, in order, up to
    // the list cap (ListCap: the entries of that type past it are left out); false
    // at the first entry for which each gives false, or at the first entry
    // without a supply type (logged after prefix).
    static bool forEachSupply(const RlxParser::Json& publicSupplies, const char* supplyType,
                              const std::string& prefix, const std::string& printerName,
                              const std::function<bool(const RlxParser::Json& entry)>& each);

private:
    enum Resource : size_t {
        Identity,
        Configuration,
        JobTicketDefaults,
        SuppliesPublic,
        SuppliesPrivate,
        MediaConfiguration,
        ResourceCount
    };

    bool enabled(uint64_t bit) const;
    void createResourceHandlers();
    bool getSubsystemPayload(Resource resource, std::string& body);
    bool doUpdate();
    bool updateIdentification();
    // inkRead and printheadsRead tell which of the two enabled parts were
    // read.
    bool updateInksAndPrintHeads(bool& inkRead, bool& printheadsRead);
    bool updateMediaSystem();
    std::unique_ptr<quarn::ws::rlx::trevisk::RlxPrinterSettings> clientSettings() const;
    void log(const std::string& message) const;

    // Destroyed in reverse order: sub-retrievals, listener, handlers (media
    // configuration first), client, settings.
    ConnectionSettings settings_;
    std::unique_ptr<RlxClient> client_;
    std::array<std::unique_ptr<RlxClient::ResourceHandler>, ResourceCount> handlers_;
    std::shared_ptr<ConnectionStatusSubscription> listener_;
    RlxInkRetrieval ink_;
    RlxPrintheadsRetrieval printheads_;
    RlxInputDevicesRetrieval inputDevices_;

    IIdentificationSetter* identification_ = nullptr;
    std::atomic<IDeviceStatusSetter*> deviceStatus_{nullptr};
    std::atomic<UpdaterThread*> thread_{nullptr};
    std::atomic<bool> running_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> lastUpdateComplete_{false};
    std::function<void()> treesRead_;
    // Updater thread only, like the callbacks.
    std::function<void(uint64_t)> treesReadLater_;
    uint64_t resourcesWatchedLater_ = 0;
    bool firstUpdateDone_ = false;
    uint64_t resourcesPendingLater_ = 0;
};

}  // namespace Tolvane

#endif
