#include "printer/status/PrinterSettingsImpl.h"

namespace Tolvane {

PrinterSettingsImpl::PrinterSettingsImpl() {
    holder().current()->attachDataLock(holder().mutex());
}

PrinterSettingsImpl::~PrinterSettingsImpl() = default;

bool PrinterSettingsImpl::subscribe(IDefaultPrintingConfigurationSubscriber* subscriber) {
    return subscribers_.subscribe(subscriber);
}

IPrinterSettings::IDefaultPrintingConfigurationSubscriber* PrinterSettingsImpl::unsubscribe(
    IDefaultPrintingConfigurationSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

IPrinterSettings* PrinterSettingsImpl::getPrinterSettings() {
    return this;
}

void PrinterSettingsImpl::notifySubscribers() {
    holder().notify(subscribers_);
}

void PrinterSettingsImpl::setPrintingQuality(
    IDefaultPrintingConfigurationSnapshot::IPrintingQuality* quality) {
    DefaultPrintingConfigurationSnapshotImpl* snapshot = holder().acquire();
    // Identity, not value: the writer's own quality object is copied and
    // announced every time, the snapshot's own object never.
    if (quality != nullptr && quality != snapshot->getPrintingQuality()) {
        // Read before locking: quality may belong to another element.
        OptionalEnum<ExtraPasses> extraPasses = quality->getExtraPasses();
        {
            auto guard = snapshot->lockData();
            snapshot->printingQuality().setExtraPasses(extraPasses);
        }
        notifySubscribers();
    }
    deleteSnapshot(snapshot);
}

}  // namespace Tolvane
