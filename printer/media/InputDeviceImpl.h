// One input device of a printer's media system (a roll, a sheet feed, the
// manual feed, a rigid table, a multi-sheet tray): its static part, its one
// current snapshot with the dynamic state and the medium loaded, and its
// subscribers.
//
// Threads: the back-end creates and writes the device on the printer's
// updater thread; clients read, take snapshots and subscribe on their own
// threads; subscribers are called on the writing thread. The element mutex
// (the snapshot holder's) guards the snapshot's reference count, the margins
// and limits, and every field of the input-device snapshot. The snapshot's
// own mutex guards the media-supply pointer, the media supplies' counts and
// their fields. Lock order: element mutex before snapshot mutex. No lock is
// held while logging or calling subscribers.
#ifndef ZVTL_PRINTER_INPUTDEVICEIMPL_H
#define ZVTL_PRINTER_INPUTDEVICEIMPL_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/Length.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/PropertyRecord.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IMediaSystemTypes.h"
#include "printer/media/InputDeviceStatusSet.h"

namespace Tolvane {

class InputDeviceImpl : public IMediaSystemStatus::IInputDevice {
public:
    using OutputTypeList = std::vector<OptionalEnum<IMediaSystemTypes::OutputDeviceType>>;

    // The medium loaded in the device. Its fields are guarded by the mutex of
    // the input-device snapshot that made it.
    class MediaSupplySnapshotImpl : public IMediaSystemStatus::IMediaSupplySnapshot, public SnapshotRefCount {
    public:
        explicit MediaSupplySnapshotImpl(std::recursive_mutex& dataMutex);

        std::string getMedium() override;
        Length getThickness() override;
        Length getWidth() override;
        Length getLength() override;
        int32_t getPages() override;

        virtual void setMedium(const std::string& medium);
        void setWidth(const Length& width);
        void setLength(const Length& length);
        void setThickness(const Length& thickness);
        void setPages(int32_t pages);

    private:
        std::recursive_mutex& mutex_;
        std::string medium_;
        Length width_{0.0, 0.0};
        Length length_{0.0, 0.0};  // remaining length
        Length thickness_{0.0, 0.0};
        int32_t pages_ = 0;
    };

    class InputDeviceSnapshotImpl : public IMediaSystemStatus::IInputDeviceSnapshot, public SnapshotRefCount {
    public:
        // Also used with a device to build a temporary for comparison.
        explicit InputDeviceSnapshotImpl(InputDeviceImpl* parent);
        ~InputDeviceSnapshotImpl() override;
        InputDeviceSnapshotImpl(const InputDeviceSnapshotImpl&) = delete;
        InputDeviceSnapshotImpl& operator=(const InputDeviceSnapshotImpl&) = delete;

        OptionalEnum<InputDeviceUserReportedStatus> getReportedStatus() override;
        std::vector<std::string> getCompatibleOutputDevicesId() override;
        IMediaSystemStatus::IMediaSupplySnapshot* getMediaSupplySnapshot() override;
        bool deleteMediaSupplySnapshot(IMediaSystemStatus::IMediaSupplySnapshot* mediaSupply) override;
        void getDynamicProperties(PropertyMap& properties) override;
        OutputTypeList getSupportedOutput() override;
        InputDeviceStatusSet getStatus(PropertyMap& unused) override;
        IMediaSystemStatus::IInputDevice* getInputDevice() override;

        // The media supply to write into: the current one while only this
        // snapshot holds it, otherwise a new empty one that replaces it (the
        // other holders keep the old one with its values). No reference is
        // added for the caller.
        virtual MediaSupplySnapshotImpl* getMediaSupplySnapshotForUpdate();
        // Exchanges the supported outputs with the caller's list.
        virtual void swapSupportedOutput(OutputTypeList& outputs);

        void setStatus(const OptionalBitset<28>& status);
        void setReportedStatus(const OptionalEnum<InputDeviceUserReportedStatus>& reportedStatus);
        void setCompatibleOutputDevicesId(std::vector<std::string> ids);

        // Compares the compatible ids (as sets of equal size), the supported
        // output kinds, the status bits, the parent and the reported status
        // by value; not the media supply.
        bool operator==(const InputDeviceSnapshotImpl& other) const;
        bool operator!=(const InputDeviceSnapshotImpl& other) const { return !(*this == other); }

    private:
        struct Compared {
            std::vector<std::string> ids;
            OutputTypeList outputs;
            uint64_t statusBits;
            InputDeviceImpl* parent;
            int32_t reportedStatus;
        };
        Compared compared() const;
        std::unique_lock<std::recursive_mutex> lockData() const;

        InputDeviceImpl* inputDevice_;
        OutputTypeList supportedOutput_;
        mutable std::recursive_mutex mutex_;
        MediaSupplySnapshotImpl* mediaSupplySnapshot_;  // one reference is this snapshot's
        InputDeviceStatusSet status_{0};
        OptionalEnum<InputDeviceUserReportedStatus> reportedStatus_{true, 0};
        std::vector<std::string> compatibleOutputDevicesId_;
    };

    InputDeviceImpl(OptionalEnum<IMediaSystemTypes::InputId> idForUI, const std::string& idForPrn,
                    OptionalEnum<IMediaSystemTypes::InputType> type,
                    OptionalEnum<IMediaSystemTypes::InstallationType> installationType,
                    IMediaSystemStatus::IDrawer* drawer);
    InputDeviceImpl(const InputDeviceImpl&) = delete;
    InputDeviceImpl& operator=(const InputDeviceImpl&) = delete;

    bool subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) override;
    IMediaSystemStatus::IStatusSubscriber* unsubscribe(
        IMediaSystemStatus::IStatusSubscriber* subscriber) override;
    IMediaSystemStatus::IInputDeviceSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatus::IInputDeviceSnapshot* snapshot) override;
    std::string getIdForPrn() override;
    OptionalEnum<IMediaSystemTypes::InputId> getIdForUI() override;
    OptionalEnum<IMediaSystemTypes::InputType> getType() override;
    OptionalEnum<IMediaSystemTypes::InstallationType> getInstallationType() override;
    bool isRoll() override;
    bool isSwitchable() override;
    bool getPaperLimits(Length& maxWidth, Length& minWidth) override;
    bool getPaperMargins(Length& top, Length& left, Length& bottom, Length& right) override;
    IMediaSystemStatus::IDrawer* getDrawer() override;

    // Calls every subscriber with the current snapshot, one reference each.
    virtual void notifySubscribers();

    // Stored by the creating back-end right after construction.
    void setPaperMargins(const Length& top, const Length& left, const Length& bottom, const Length& right);
    void setPaperLimits(const Length& maxWidth, const Length& minWidth);

    // n more references on the current snapshot at once.
    InputDeviceSnapshotImpl* addSnapshotReferences(uint32_t n);

private:
    class CMediaSystemStatusSubscriberImpl
        : public GenericSubscriptionSystem<IMediaSystemStatus::IStatusSubscriber,
                                           IMediaSystemStatus::IInputDeviceSnapshot> {
        void notifyOne(IMediaSystemStatus::IStatusSubscriber* subscriber,
                       IMediaSystemStatus::IInputDeviceSnapshot* snapshot) override {
            subscriber->onInputStatusChange(snapshot);
        }
    };

    CMediaSystemStatusSubscriberImpl subscribers_;
    const std::string idForPrn_;
    const OptionalEnum<IMediaSystemTypes::InputId> idForUI_;
    const OptionalEnum<IMediaSystemTypes::InputType> type_;
    const OptionalEnum<IMediaSystemTypes::InstallationType> installationType_;
    Length marginTop_{0.0, 0.0};
    Length marginLeft_{0.0, 0.0};
    Length marginBottom_{0.0, 0.0};
    Length marginRight_{0.0, 0.0};
    Length maxWidth_{0.0, 0.0};
    Length minWidth_{0.0, 0.0};
    IMediaSystemStatus::IDrawer* const drawer_;  // not owned
    // Declared last: the snapshot goes before the fields it may read.
    SnapshotHolder<InputDeviceSnapshotImpl> holder_;
};

}  // namespace Tolvane

#endif
