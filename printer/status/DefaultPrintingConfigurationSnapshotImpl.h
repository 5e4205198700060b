// The printer settings' one snapshot: the default printing configuration,
// whose printing quality holds the extra-passes setting. Made with its
// element and written in place.
//
// Threads: read on client threads, written on the updater thread; the
// element's recursive snapshot mutex (attached by the element before the
// snapshot is shared) guards the extra passes.
#ifndef ZVTL_PRINTER_DEFAULTPRINTINGCONFIGURATIONSNAPSHOTIMPL_H
#define ZVTL_PRINTER_DEFAULTPRINTINGCONFIGURATIONSNAPSHOTIMPL_H

#include <mutex>

#include "printer/core/SnapshotRefCount.h"
#include "printer/status/IPrinterSettings.h"

namespace Tolvane {

class DefaultPrintingConfigurationSnapshotImpl
    : public IPrinterSettings::IDefaultPrintingConfigurationSnapshot,
      public SnapshotRefCount {
public:
    class PrintingQuality final
        : public IPrinterSettings::IDefaultPrintingConfigurationSnapshot::IPrintingQuality {
    public:
        explicit PrintingQuality(const DefaultPrintingConfigurationSnapshotImpl& snapshot)
            : snapshot_(snapshot) {}
        OptionalEnum<ExtraPasses> getExtraPasses() const override;
        // The caller holds the snapshot's data lock or is its only user.
        void setExtraPasses(OptionalEnum<ExtraPasses> extraPasses) { extraPasses_ = extraPasses; }

    private:
        const DefaultPrintingConfigurationSnapshotImpl& snapshot_;
        OptionalEnum<ExtraPasses> extraPasses_{true, ExtraPassesUnknownByTLH};
    };

    explicit DefaultPrintingConfigurationSnapshotImpl(IPrinterSettings* printerSettings);
    DefaultPrintingConfigurationSnapshotImpl(const DefaultPrintingConfigurationSnapshotImpl&) = delete;
    DefaultPrintingConfigurationSnapshotImpl& operator=(const DefaultPrintingConfigurationSnapshotImpl&) =
        delete;

    IPrintingQuality* getPrintingQuality() override { return &printingQuality_; }
    IPrinterSettings* getPrinterSettings() const override { return printerSettings_; }

    PrintingQuality& printingQuality() { return printingQuality_; }

    // The element's data lock; set once, before the snapshot is shared.
    void attachDataLock(std::recursive_mutex& mutex) { dataMutex_ = &mutex; }
    std::unique_lock<std::recursive_mutex> lockData() const;

private:
    PrintingQuality printingQuality_;
    IPrinterSettings* printerSettings_;
    std::recursive_mutex* dataMutex_ = nullptr;
};

}  // namespace Tolvane

#endif
