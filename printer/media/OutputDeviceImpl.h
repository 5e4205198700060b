// One output device of a printer's media system (a bin, a stacker, a take-up
// reel, a folder or a generic accessory): its static part with the
// identification, the outbins and, for a folder, the folder properties; its
// one current snapshot with the dynamic state and references on the outbin
// snapshots; and its subscribers.
//
// Threads: the back-end creates and writes the device and its outbins on the
// printer's updater thread; clients read, take snapshots and subscribe on
// their own threads; subscribers are called on the writing thread. The device
// mutex (the snapshot holder's) guards the snapshot's count and fields, the
// identification, the outbin map and the folder properties; each outbin's
// mutex guards that outbin. Lock order: device mutex before an outbin mutex,
// never two outbin mutexes at once. No lock is held while logging or calling
// subscribers.
#ifndef ZVTL_PRINTER_OUTPUTDEVICEIMPL_H
#define ZVTL_PRINTER_OUTPUTDEVICEIMPL_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/ITolvane.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/PropertyRecord.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/core/SnapshotRefCount.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/FoldingStyle.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IMediaSystemTypes.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceStatusSet.h"

namespace Tolvane {

class OutputDeviceImpl : public IMediaSystemStatus::IFolderDevice {
public:
    using Severity = OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>;

    class OutputDeviceIdentificationImpl : public IMediaSystemStatus::IOutputDevice::IIdentification {
    public:
        OutputDeviceIdentificationImpl(std::recursive_mutex& dataMutex,
                                       OptionalEnum<IMediaSystemTypes::InstallationType> installationType);

        std::string getManufacturer() override;
        std::string getModel() override;
        std::string getVendor() override;
        std::string getPartNumber() override;
        std::string getSerialNumber() override;
        std::string getFWVersion() override;
        void getSupportedLocales(std::vector<OptionalEnum<ITolvane::Language>>& locales) override;
        int32_t getReservedValue() override;
        OptionalEnum<IMediaSystemTypes::InstallationType> getInstallationType() override;

        // Exchanges each text with the caller's (the caller gets the old ones).
        void setFields(std::string& manufacturer, std::string& model, std::string& vendor,
                       std::string& partNumber, std::string& serialNumber, std::string& fwVersion);
        // Appends a locale whose value is not listed yet; false when it is.
        bool addSupportedLocale(const OptionalEnum<ITolvane::Language>& locale);

    private:
        std::recursive_mutex& mutex_;
        std::string manufacturer_;
        std::string model_;
        std::string vendor_;
        std::string partNumber_;
        std::string serialNumber_;
        std::string fwVersion_;
        const OptionalEnum<IMediaSystemTypes::InstallationType> installationType_;
        std::vector<OptionalEnum<ITolvane::Language>> supportedLocales_;
    };

    class OutputDeviceSnapshotImpl : public IMediaSystemStatus::IOutputDeviceSnapshot,
                                     public SnapshotRefCount {
    public:
        explicit OutputDeviceSnapshotImpl(OutputDeviceImpl* parent);
        // Gives back every outbin snapshot it holds.
        ~OutputDeviceSnapshotImpl() override;
        OutputDeviceSnapshotImpl(const OutputDeviceSnapshotImpl&) = delete;
        OutputDeviceSnapshotImpl& operator=(const OutputDeviceSnapshotImpl&) = delete;

        void getOutbinSnapshots(std::vector<IMediaSystemStatus::IOutbinSnapshot*>& snapshots) override;
        void getDynamicProperties(PropertyMap& properties) override;
        OutputDeviceStatusSet getStatus(PropertyMap& unused) override;
        OptionalEnum<OutputDeviceUserReportedStatus> getUserReportedStatus() override;
        Severity getSeverityUserReportedStatus() override;
        IMediaSystemStatus::IOutputDevice* getOutputDevice() override;
        int32_t getRemainingTabs() override;

        void setStatus(const OptionalBitset<31>& status);
        void setUserReportedStatus(const OptionalEnum<OutputDeviceUserReportedStatus>& userReportedStatus);
        void setSeverityUserReportedStatus(const Severity& severity);
        void setRemainingTabs(int32_t remainingTabs);
        // Exchanges the map with the snapshot's.
        void setDynamicProperties(PropertyMap properties);
        // Gives back the held outbin snapshots and takes the device's current ones.
        void refreshOutbinSnapshots();
        // Whether the device's current outbin snapshots have, position by
        // position, the status bits of the held ones (and are as many).
        bool isOutbinStatusUnchanged();

    private:
        using HeldOutbins = std::vector<OutbinImpl::OutbinSnapshotImpl*>;
        static void giveBack(const HeldOutbins& snapshots);

        OutputDeviceImpl* outputDevice_;
        OutputDeviceStatusSet status_{uint64_t(1) << 4};  // initializing
        OptionalEnum<OutputDeviceUserReportedStatus> userReportedStatus_{true, 0};
        Severity severityUserReportedStatus_{true, 0};
        PropertyMap dynamicProperties_;
        HeldOutbins outbinSnapshots_;  // one reference each
        int32_t remainingTabs_ = -1;
    };

    OutputDeviceImpl(OptionalEnum<IMediaSystemTypes::OutputId> idForUI, const std::string& idForPrn,
                     OptionalEnum<IMediaSystemTypes::OutputDeviceType> type,
                     OptionalEnum<IMediaSystemTypes::InstallationType> installationType);
    OutputDeviceImpl(const OutputDeviceImpl&) = delete;
    OutputDeviceImpl& operator=(const OutputDeviceImpl&) = delete;

    bool subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) override;
    IMediaSystemStatus::IStatusSubscriber* unsubscribe(
        IMediaSystemStatus::IStatusSubscriber* subscriber) override;
    void getOutbins(std::vector<IMediaSystemStatus::IOutbin*>& outbins) override;
    IMediaSystemStatus::IOutputDeviceSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatus::IOutputDeviceSnapshot* snapshot) override;
    std::string getIdForPrn() override;
    OptionalEnum<IMediaSystemTypes::OutputId> getIdForUI() override;
    OptionalEnum<IMediaSystemTypes::OutputDeviceType> getType() override;
    IMediaSystemStatus::IOutputDevice::IIdentification* getIdentification() override;
    // A device that is not a folder reports the call and copies the (empty)
    // properties all the same.
    void getFolderProperties(FolderProperties& properties) override;

    // Calls every subscriber with the current snapshot, one reference each.
    virtual void notifySubscribers();

    // A new outbin filed under idForUI's value; null (nothing changed) when
    // the device has one with that value.
    OutbinImpl* addOutbin(const std::string& idForPrn, OptionalEnum<IMediaSystemTypes::OutbinId> idForUI,
                          OptionalEnum<IMediaSystemTypes::InstallationType> installationType);
    // The outbin filed under idForUI's value, or null.
    OutbinImpl* getOutbin(const OptionalEnum<IMediaSystemTypes::OutbinId>& idForUI);
    // Takes the record over: lengths, time, flag and custom lengths are
    // copied, the finishing units, folding styles and diagnostics exchanged
    // with the argument's lists.
    void setFolderProperties(FolderProperties& properties);
    // Whether styles equal the folder's folding styles position by position
    // (values compared, valid flags not).
    bool equalFoldingStyles(const std::vector<FoldingStyle>& styles) const;
    // n more references on the current snapshot at once.
    OutputDeviceSnapshotImpl* acquireSnapshot(uint32_t n);
    // The current snapshot of every outbin in ascending id order, one
    // reference taken on each.
    void collectOutbinSnapshots(std::vector<IMediaSystemStatus::IOutbinSnapshot*>& snapshots);

private:
    class CMediaSystemStatusSubscriberImpl
        : public GenericSubscriptionSystem<IMediaSystemStatus::IStatusSubscriber,
                                           IMediaSystemStatus::IOutputDeviceSnapshot> {
        void notifyOne(IMediaSystemStatus::IStatusSubscriber* subscriber,
                       IMediaSystemStatus::IOutputDeviceSnapshot* snapshot) override {
            subscriber->onOutputStatusChange(snapshot);
        }
    };

    std::vector<OutbinImpl::OutbinSnapshotImpl*> collectOutbinSnapshotImpls();

    CMediaSystemStatusSubscriberImpl subscribers_;
    const std::string idForPrn_;
    const OptionalEnum<IMediaSystemTypes::OutputId> idForUI_;
    const OptionalEnum<IMediaSystemTypes::OutputDeviceType> type_;
    std::map<int32_t, std::unique_ptr<OutbinImpl>> outbins_;  // by id value, ascending
    FolderProperties folderProperties_;
    // After the outbins: the snapshot gives its outbin references back before
    // the outbins go, so they see balanced counts.
    SnapshotHolder<OutputDeviceSnapshotImpl> holder_;
    OutputDeviceIdentificationImpl identification_;
};

}  // namespace Tolvane

#endif
