// One outbin (tray) of an output device: its static part with the working
// parameters and static properties, and its one current snapshot with the
// status and dynamic properties. An outbin has no subscribers: its changes
// reach clients through its output device, whose snapshot holds references on
// the outbin snapshots.
//
// Threads: the back-end creates and writes outbins on the printer's updater
// thread; clients read them on their own threads. The outbin mutex (the
// snapshot holder's) guards the snapshot's count and fields, the working
// parameters and the static properties; it is never held while logging.
#ifndef ZVTL_PRINTER_OUTBINIMPL_H
#define ZVTL_PRINTER_OUTBINIMPL_H

#include <cstdint>
#include <mutex>
#include <string>

#include "printer/core/Length.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/PropertyRecord.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IMediaSystemTypes.h"

namespace Tolvane {

class OutbinImpl : public IMediaSystemStatus::IOutbin {
public:
    class OutbinSnapshotImpl : public IMediaSystemStatus::IOutbinSnapshot, public SnapshotRefCount {
    public:
        explicit OutbinSnapshotImpl(OutbinImpl* parent);

        void getDynamicProperties(PropertyMap& properties) override;
        OutbinStatusSet getStatus(PropertyMap& unused) override;
        IMediaSystemStatus::IOutbin* getOutbin() override;

        OutbinImpl* outbinImpl() const { return outbin_; }
        void setStatus(const OutbinStatusSet& status);
        // Exchanges the map with the snapshot's.
        void setDynamicProperties(PropertyMap properties);

    private:
        OutbinImpl* outbin_;
        OutbinStatusSet status_{0};
        PropertyMap dynamicProperties_;
    };

    class OutbinWorkingParametersImpl : public IMediaSystemStatus::IOutbin::IWorkingParameters {
    public:
        struct Limits {
            Length min{0.0, 0.0};
            Length max{0.0, 0.0};
            bool present = false;
        };

        OutbinWorkingParametersImpl(std::recursive_mutex& dataMutex,
                                    OptionalEnum<IMediaSystemTypes::InstallationType> installationType);

        bool getPaperWidthLimits(Length& max, Length& min) override;
        bool getPaperLengthLimits(Length& max, Length& min) override;
        bool getCollectsFacingUp() override;
        bool getSupportsManualMode() override;
        int32_t getCapacityInSheets() override;
        OptionalEnum<IMediaSystemTypes::InstallationType> getInstallationType() override;
        std::string getRestrictedCompatibleMedia() override;

        void setWorkingParameters(const Limits& widthLimits, const Limits& lengthLimits,
                                  bool collectsFacingUp, bool supportsManualMode, int32_t capacityInSheets,
                                  const std::string& restrictedCompatibleMedia);

    private:
        std::recursive_mutex& mutex_;
        const OptionalEnum<IMediaSystemTypes::InstallationType> installationType_;
        int32_t capacityInSheets_ = 0;
        bool collectsFacingUp_ = false;
        bool supportsManualMode_ = false;
        std::string restrictedCompatibleMedia_;
        Limits paperWidthLimits_;
        Limits paperLengthLimits_;
    };

    OutbinImpl(const std::string& idForPrn, OptionalEnum<IMediaSystemTypes::OutbinId> idForUI,
               OptionalEnum<IMediaSystemTypes::InstallationType> installationType);
    OutbinImpl(const OutbinImpl&) = delete;
    OutbinImpl& operator=(const OutbinImpl&) = delete;

    IMediaSystemStatus::IOutbinSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatus::IOutbinSnapshot* snapshot) override;
    std::string getIdForPrn() override;
    OptionalEnum<IMediaSystemTypes::OutbinId> getIdForUI() override;
    void getStaticProperties(PropertyMap& properties) override;
    IMediaSystemStatus::IOutbin::IWorkingParameters* getWorkingParameters() override;

    // Exchanges the map with the outbin's.
    void setStaticProperties(PropertyMap properties);
    // The current snapshot with one more reference, as its implementation.
    OutbinSnapshotImpl* acquireSnapshot();

private:
    SnapshotHolder<OutbinSnapshotImpl> holder_;
    const std::string idForPrn_;
    const OptionalEnum<IMediaSystemTypes::OutbinId> idForUI_;
    OutbinWorkingParametersImpl workingParameters_;
    PropertyMap staticProperties_;
};

}  // namespace Tolvane

#endif
