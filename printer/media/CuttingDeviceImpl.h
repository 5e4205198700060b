// One cutting device of a printer's media system (the horizontal or the
// vertical cutter) with its cutter modules: the device's static part, its one
// current snapshot with the dynamic state and the module snapshots, and its
// subscribers. A module has a snapshot of its own but no subscribers: its
// changes are announced through its device.
//
// Threads: the back-end creates and writes devices and modules on the
// printer's updater thread; clients read, take snapshots and subscribe on
// their own threads; subscribers are called on the writing thread. The device
// mutex (the snapshot holder's) guards the device snapshot's count and fields,
// its module-snapshot list and the device's module lists; each module's mutex
// guards its snapshot's count and fields; the subscriber list has its own. No
// two of these mutexes are held together, and none while logging or calling
// subscribers.
//
// Modules live as long as their device: one that a report no longer lists
// leaves the device's module list but stays owned, so the module snapshots
// that the device snapshot and clients still point at remain valid.
#ifndef ZVTL_PRINTER_CUTTINGDEVICEIMPL_H
#define ZVTL_PRINTER_CUTTINGDEVICEIMPL_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/media/CutterModuleStatusSet.h"
#include "printer/media/CuttingDeviceError.h"
#include "printer/media/CuttingDevicePhysicalLimits.h"
#include "printer/media/CuttingDeviceStatusSet.h"
#include "printer/media/ICutterModuleSnapshotSetter.h"
#include "printer/media/IMediaSystemStatus.h"

namespace Tolvane {

class CuttingDeviceImpl : public IMediaSystemStatus::ICuttingDevice {
public:
    using Severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>;

    class CutterModuleImpl;

    class CutterModuleSnapshotImpl : public IMediaSystemStatus::ICutterModuleSnapshot,
                                     public SnapshotRefCount {
    public:
        CutterModuleSnapshotImpl(CutterModuleImpl* parent, OptionalEnum<CutterModuleIdentifier> id);

        OptionalEnum<CutterModuleIdentifier> getId() override;
        OptionalEnum<IMediaSystemStatus::CutterModuleState> getState() override;
        CutterModuleStatusSet getStatus() override;
        OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues> getUserReportedStatus()
            override;
        Severity getSeverity() override;
        IMediaSystemStatus::ICutterModule* getCutterModule() override;

        void setState(const OptionalEnum<IMediaSystemStatus::CutterModuleState>& state);
        void setStatus(const OptionalBitset<3>& status);
        void setUserReportedStatus(
            const OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues>& userReportedStatus);
        void setSeverity(const Severity& severity);

    private:
        std::unique_lock<std::recursive_mutex> lockData() const;

        CutterModuleImpl* cutterModule_;
        const OptionalEnum<CutterModuleIdentifier> id_;
        OptionalEnum<IMediaSystemStatus::CutterModuleState> state_{true, -1};
        CutterModuleStatusSet status_{0};
        OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues> userReportedStatus_{true, 0};
        Severity severity_{true, 0};
    };

    class CutterModuleImpl : public IMediaSystemStatus::ICutterModule {
    public:
        CutterModuleImpl(CuttingDeviceImpl* parent, OptionalEnum<CutterModuleIdentifier> id);
        // Destroys the snapshot whatever its count.
        ~CutterModuleImpl() override;
        CutterModuleImpl(const CutterModuleImpl&) = delete;
        CutterModuleImpl& operator=(const CutterModuleImpl&) = delete;

        OptionalEnum<CutterModuleIdentifier> getId() override;
        IMediaSystemStatus::ICutterModuleSnapshot* getSnapshot() override;
        bool deleteSnapshot(IMediaSystemStatus::ICutterModuleSnapshot* snapshot) override;
        IMediaSystemStatus::ICuttingDevice* getCuttingDevice() override;

    private:
        friend class CutterModuleSnapshotImpl;

        const OptionalEnum<CutterModuleIdentifier> id_;
        mutable std::recursive_mutex mutex_;
        CutterModuleSnapshotImpl* snapshot_;  // owned
        CuttingDeviceImpl* cuttingDevice_;
    };

    class CuttingDeviceSnapshotImpl : public IMediaSystemStatus::ICuttingDeviceSnapshot,
                                      private ICutterModuleSnapshotSetter,
                                      public SnapshotRefCount {
    public:
        // Also used with a device to build a temporary for comparison.
        explicit CuttingDeviceSnapshotImpl(CuttingDeviceImpl* parent);

        OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> getId() override;
        OptionalEnum<IMediaSystemStatus::CuttingDeviceState> getState() override;
        CuttingDeviceStatusSet getStatus() override;
        OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> getUserReportedStatus()
            override;
        Severity getSeverity() override;
        std::vector<CuttingDeviceError> getErrors() override;
        std::vector<IMediaSystemStatus::ICutterModuleSnapshot*> getCutterModuleSnapshots() override;
        IMediaSystemStatus::ICuttingDevice* getCuttingDevice() override;

        size_t addCutterModuleSnapshot(IMediaSystemStatus::ICutterModuleSnapshot* snapshot) override;
        // Moves the entry of the same module id (by value) to the end as the
        // given snapshot: true; appends it when there is none: false.
        bool replaceCutterModuleSnapshot(IMediaSystemStatus::ICutterModuleSnapshot* snapshot);

        void setState(const OptionalEnum<IMediaSystemStatus::CuttingDeviceState>& state);
        void setStatus(const OptionalBitset<6>& status);
        void setUserReportedStatus(
            const OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>&
                userReportedStatus);
        void setSeverity(const Severity& severity);
        void setErrors(std::vector<CuttingDeviceError> errors);

        // Compares status bits, state, user-reported status and severity by
        // value and the errors in any order; not the id nor the modules.
        bool operator==(const CuttingDeviceSnapshotImpl& other) const;
        bool operator!=(const CuttingDeviceSnapshotImpl& other) const { return !(*this == other); }

    private:
        struct Compared {
            uint64_t statusBits;
            int32_t state;
            int32_t userReportedStatus;
            int32_t severity;
            std::vector<CuttingDeviceError> errors;
        };
        Compared compared() const;
        std::unique_lock<std::recursive_mutex> lockData() const;

        CuttingDeviceImpl* cuttingDevice_;
        CuttingDeviceStatusSet status_{0};
        const OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id_{true, -1};
        OptionalEnum<IMediaSystemStatus::CuttingDeviceState> state_{true, -1};
        OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> userReportedStatus_{true, 0};
        Severity severity_{true, 0};
        std::vector<CuttingDeviceError> errors_;
        std::vector<IMediaSystemStatus::ICutterModuleSnapshot*> cutterModuleSnapshots_;  // no references held
    };

    CuttingDeviceImpl(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id,
                      OptionalEnum<IMediaSystemStatus::CuttingDeviceType> type, const std::string& name,
                      const CuttingDevicePhysicalLimits& limits);
    ~CuttingDeviceImpl() override;
    CuttingDeviceImpl(const CuttingDeviceImpl&) = delete;
    CuttingDeviceImpl& operator=(const CuttingDeviceImpl&) = delete;

    std::string getName() override;
    OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> getId() override;
    OptionalEnum<IMediaSystemStatus::CuttingDeviceType> getType() override;
    CuttingDevicePhysicalLimits getPhysicalLimits() override;
    bool deleteSnapshot(IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot) override;
    bool subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) override;
    bool subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber) override;
    IMediaSystemStatus::IStatusSubscriber* unsubscribe(
        IMediaSystemStatus::IStatusSubscriber* subscriber) override;
    IMediaSystemStatus::ICuttingDeviceSnapshot* getSnapshot() override;
    // The modules of the latest report, in report order.
    std::vector<IMediaSystemStatus::ICutterModule*> getCutterModules() override;
    bool getFlag1() override;
    bool getFlag2() override;

    // Calls every subscriber with the current snapshot, one reference each.
    virtual void notifySubscribers();

    // n more references on the current snapshot at once.
    CuttingDeviceSnapshotImpl* addSnapshotReferences(uint32_t n);

    // Any module this device made for that id value (also one a later report
    // dropped), or null.
    CutterModuleImpl* getCutterModule(const OptionalEnum<CutterModuleIdentifier>& id);
    // Makes and owns a module for a new id value; null when the device has one.
    CutterModuleImpl* addCutterModule(const OptionalEnum<CutterModuleIdentifier>& id);
    // The modules of the current report in report order; each one made by this
    // device (others are ignored). Dropped modules stay owned.
    void setCutterModules(const std::vector<CutterModuleImpl*>& modules);

private:
    class CMediaSystemStatusSubscriberImpl
        : public GenericSubscriptionSystem<IMediaSystemStatus::IStatusSubscriber,
                                           IMediaSystemStatus::ICuttingDeviceSnapshot> {
        void notifyOne(IMediaSystemStatus::IStatusSubscriber* subscriber,
                       IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot) override {
            subscriber->onCuttingDeviceStatusChange(snapshot);
        }
    };

    CMediaSystemStatusSubscriberImpl subscribers_;
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id_;
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceType> type_;
    const std::string name_;
    const CuttingDevicePhysicalLimits physicalLimits_;
    SnapshotHolder<CuttingDeviceSnapshotImpl> holder_;
    std::vector<std::unique_ptr<CutterModuleImpl>> ownedModules_;  // every module made, in order of creation
    std::vector<CutterModuleImpl*> cutterModules_;                 // the latest report's, in report order
};

}  // namespace Tolvane

#endif
