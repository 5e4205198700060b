// The printer settings: the default printing configuration in one snapshot,
// written in place by the back-end through IPrinterSettingsSetter and
// announced to the subscribers on every write.
//
// Threads: the setter runs on the updater thread, readers and subscribers on
// client threads. The snapshot holder's recursive mutex guards the reference
// counts and the extra passes; it is released before notification.
#ifndef ZVTL_PRINTER_PRINTERSETTINGSIMPL_H
#define ZVTL_PRINTER_PRINTERSETTINGSIMPL_H

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotManager.h"
#include "printer/status/DefaultPrintingConfigurationSnapshotImpl.h"
#include "printer/status/IPrinterSettings.h"
#include "printer/status/IPrinterSettingsSetter.h"

namespace Tolvane {

class PrinterSettingsImpl
    : public IPrinterSettingsSetter,
      public SnapshotManager<IPrinterSettings::IDefaultPrintingConfigurationSnapshot,
                             DefaultPrintingConfigurationSnapshotImpl, IPrinterSettings> {
public:
    PrinterSettingsImpl();
    PrinterSettingsImpl(const PrinterSettingsImpl&) = delete;
    PrinterSettingsImpl& operator=(const PrinterSettingsImpl&) = delete;
    ~PrinterSettingsImpl() override;

    // IPrinterSettings (getSnapshot and deleteSnapshot come from the manager)
    bool subscribe(IDefaultPrintingConfigurationSubscriber* subscriber) override;
    IDefaultPrintingConfigurationSubscriber* unsubscribe(
        IDefaultPrintingConfigurationSubscriber* subscriber) override;

    // IPrinterSettingsSetter
    void setPrintingQuality(IDefaultPrintingConfigurationSnapshot::IPrintingQuality* quality) override;
    IPrinterSettings* getPrinterSettings() override;

    // One reference per subscriber, then every subscriber with the snapshot.
    void notifySubscribers();

private:
    class DefaultPrintingConfigurationSubscriberImpl
        : public GenericSubscriptionSystem<IDefaultPrintingConfigurationSubscriber,
                                           IDefaultPrintingConfigurationSnapshot> {
        void notifyOne(IDefaultPrintingConfigurationSubscriber* subscriber,
                       IDefaultPrintingConfigurationSnapshot* snapshot) override {
            subscriber->onStatusChange(snapshot);
        }
    };

    DefaultPrintingConfigurationSubscriberImpl subscribers_;
};

}  // namespace Tolvane

#endif
