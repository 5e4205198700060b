// A page's settings record as a client reads it: sizes in microns.
//
// Threads: reads a record the model does not change; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGE2DSETTINGSVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGE2DSETTINGSVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/jobs/records/IPage2DSettings.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class Page2DSettingsVrelImpl final : public IJobQueueSystemStatusVrel::IPage2DSettings {
public:
    // core is not owned.
    explicit Page2DSettingsVrelImpl(const Tolvane::IPage2DSettings* core) : core_(core) {}

    uint64_t getPageWidth() const override { return microns(core_->getPageWidth()); }
    uint64_t getPageHeight() const override { return microns(core_->getPageHeight()); }
    int32_t getRotation() const override;
    std::string getPreviewFile() const override { return core_->getPreviewFile(); }

    // A length in microns, truncated toward zero: the value itself when its
    // units per inch are 0, else value * 25400 / units per inch.
    static uint64_t microns(const Length& length);

private:
    const Tolvane::IPage2DSettings* core_;
};

}  // namespace Tolvane

#endif
