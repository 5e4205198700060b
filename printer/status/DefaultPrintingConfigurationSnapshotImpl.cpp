/*
 * Reads the extra-passes setting under the data mutex of the snapshot, which the nested quality
 * object reaches through its reference to it.
 */
#include "printer/status/DefaultPrintingConfigurationSnapshotImpl.h"

namespace Tolvane {

OptionalEnum<ExtraPasses> DefaultPrintingConfigurationSnapshotImpl::PrintingQuality::getExtraPasses() const {
    auto guard = snapshot_.lockData();
    return extraPasses_;
}

DefaultPrintingConfigurationSnapshotImpl::DefaultPrintingConfigurationSnapshotImpl(
    IPrinterSettings* printerSettings)
    : printingQuality_(*this), printerSettings_(printerSettings) {}

std::unique_lock<std::recursive_mutex> DefaultPrintingConfigurationSnapshotImpl::lockData() const {
    // Without a mutex the returned lock is empty, and reads go ahead unguarded.
    if (dataMutex_ == nullptr) {
        return std::unique_lock<std::recursive_mutex>();
    }
    return std::unique_lock<std::recursive_mutex>(*dataMutex_);
}

}  // namespace Tolvane
