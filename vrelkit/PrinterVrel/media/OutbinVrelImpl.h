// A client outbin over one core outbin, made per request of an output
// device (getOutbins, or a device snapshot's getOutbinSnapshots) and owned
// by whoever asked. Its snapshots are made per call, each holding one core
// reference until deleteSnapshot gives it back and destroys it.
//
// Threads: any client thread; the core outbin guards itself.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MEDIA_OUTBINVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MEDIA_OUTBINVRELIMPL_H

#include <string>

#include "printer/media/IMediaSystemStatus.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"

namespace Tolvane {

class OutbinVrelImpl final : public IMediaSystemStatusVrel::IOutbin {
public:
    class OutbinSnapshotImpl final : public IMediaSystemStatusVrel::IOutbinSnapshot {
    public:
        OutbinSnapshotImpl(OutbinVrelImpl* owner, IMediaSystemStatus::IOutbinSnapshot* core)
            : owner_(owner), core_(core) {}
        void getDynamicProperties(PropertyMapVrel& properties) override;
        uint32_t getStatus(PropertyMapVrel& details) override;
        IMediaSystemStatusVrel::IOutbin* getOutbin() override { return owner_; }
        IMediaSystemStatus::IOutbinSnapshot* core() const { return core_; }

    private:
        OutbinVrelImpl* const owner_;
        IMediaSystemStatus::IOutbinSnapshot* const core_;
    };

    class OutbinWorkingParametersImpl final : public IMediaSystemStatusVrel::IOutbin::IWorkingParameters {
    public:
        explicit OutbinWorkingParametersImpl(IMediaSystemStatus::IOutbin::IWorkingParameters* core)
            : core_(core) {}
        bool getPaperWidthLimits(double& max, double& min) override;
        bool getPaperLengthLimits(double& max, double& min) override;
        bool getCollectsFacingUp() override;
        bool getSupportsManualMode() override;
        int32_t getCapacityInSheets() override;
        int32_t getInstallationType() override;
        std::string getWorkingParametersText() override;

    private:
        IMediaSystemStatus::IOutbin::IWorkingParameters* const core_;
    };

    explicit OutbinVrelImpl(IMediaSystemStatus::IOutbin* core);

    IMediaSystemStatusVrel::IOutbinSnapshot* getSnapshot() override;
    bool deleteSnapshot(IMediaSystemStatusVrel::IOutbinSnapshot* snapshot) override;
    std::string getIdForPrn() override;
    int32_t getIdForUI() override;
    void getStaticProperties(PropertyMapVrel& properties) override;
    IMediaSystemStatusVrel::IOutbin::IWorkingParameters* getWorkingParameters() override;

    // A client snapshot over a core snapshot whose reference the caller
    // hands over; deleteSnapshot gives it back.
    OutbinSnapshotImpl* adoptSnapshot(IMediaSystemStatus::IOutbinSnapshot* core);

private:
    IMediaSystemStatus::IOutbin* const core_;
    OutbinWorkingParametersImpl workingParameters_;
};

}  // namespace Tolvane

#endif
