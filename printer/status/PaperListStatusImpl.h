// The paper-list element: keeps the version text the back-end read last and
// tells subscribers of every read; forwards paper-list, category and preset
// requests to the back-end's IPaperListGetter.
//
// Threads: the setter runs on the updater thread, requests and version reads
// on client threads, and the getter is replaced when the printer is handed
// to another back-end. mutex_ guards the version text; the getter pointer is
// atomic. Neither is held across a forwarded request or a notification.
#ifndef ZVTL_PRINTER_PAPERLISTSTATUSIMPL_H
#define ZVTL_PRINTER_PAPERLISTSTATUSIMPL_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "printer/core/Distance.h"
#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/status/IPaperListGetter.h"
#include "printer/status/IPaperListSetter.h"
#include "printer/status/IPaperListStatus.h"

namespace Tolvane {

class PaperListStatusImpl : public IPaperListStatus, public IPaperListSetter {
public:
    explicit PaperListStatusImpl(IPaperListGetter* getter);
    PaperListStatusImpl(const PaperListStatusImpl&) = delete;
    PaperListStatusImpl& operator=(const PaperListStatusImpl&) = delete;
    ~PaperListStatusImpl() override;

    // The back-end that answers the requests (not owned); replaces the
    // earlier one.
    void setPaperListGetter(IPaperListGetter* getter);

    // IPaperListStatus: subscribers are entered with the change unit
    // {0, 9600}. Without a getter the requests answer false and leave the
    // lists unchanged.
    bool subscribe(IStatusSubscriber* subscriber) override;
    IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) override;
    void getPaperList(PaperList& papers, const LocaleFilter& locales) override;
    void getCategoryList(CategoryList& categories) override;
    std::string getPaperListVersion() const override;
    bool importPaperPreset(const char* preset, int32_t& importStatus) override;
    bool checkImportStatus(int32_t& importStatus) override;

    // IPaperListSetter
    void setPaperListVersion(const std::string& version) override;
    void notifySubscribers() override;

    // The largest change unit among the subscribers.
    Distance combinedChangeUnit() const { return subscribers_.combinedChangeUnit(); }

private:
    class PaperSubscriptionSystem : public GenericSubscriptionSystem<IStatusSubscriber, const std::string> {
        void notifyOne(IStatusSubscriber* subscriber, const std::string* version) override {
            subscriber->onStatusChange(version);
        }
    };

    std::atomic<IPaperListGetter*> getter_;
    PaperSubscriptionSystem subscribers_;
    mutable std::mutex mutex_;
    std::string version_;
};

}  // namespace Tolvane

#endif
