/*
 * Passes paper-list, category and preset requests to the current getter and keeps a version text
 * for subscribers. setPaperListVersion has to come before notifySubscribers; in the reverse order
 * subscribers receive the earlier text.
 */
#include "printer/status/PaperListStatusImpl.h"

namespace Tolvane {

PaperListStatusImpl::PaperListStatusImpl(IPaperListGetter* getter) : getter_(getter) {}

PaperListStatusImpl::~PaperListStatusImpl() = default;

void PaperListStatusImpl::setPaperListGetter(IPaperListGetter* getter) {
    // A request that already loaded the earlier pointer goes on using it, so that getter must
    // outlive such requests.
    getter_.store(getter);
}

bool PaperListStatusImpl::subscribe(IStatusSubscriber* subscriber) {
    return subscribers_.subscribe(subscriber, Distance(0, 9600u));
}

IPaperListStatus::IStatusSubscriber* PaperListStatusImpl::unsubscribe(IStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

void PaperListStatusImpl::getPaperList(PaperList& papers, const LocaleFilter& locales) {
    // Loaded once, so the null test and the call see the same getter even if it is replaced in
    // between.
    if (IPaperListGetter* getter = getter_.load()) {
        getter->getPaperList(papers, locales);
    }
}

void PaperListStatusImpl::getCategoryList(CategoryList& categories) {
    if (IPaperListGetter* getter = getter_.load()) {
        getter->getCategoryList(categories);
    }
}

std::string PaperListStatusImpl::getPaperListVersion() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return version_;
}

bool PaperListStatusImpl::importPaperPreset(const char* preset, int32_t& importStatus) {
    IPaperListGetter* getter = getter_.load();
    return getter != nullptr && getter->doImportPaperPreset(preset, importStatus);
}

bool PaperListStatusImpl::checkImportStatus(int32_t& importStatus) {
    IPaperListGetter* getter = getter_.load();
    return getter != nullptr && getter->checkImportStatus(importStatus);
}

void PaperListStatusImpl::setPaperListVersion(const std::string& version) {
    // Declared before the guard and so destroyed after it: copying the new text and freeing the
    // old one both happen outside the lock.
    std::string copy = version;
    std::lock_guard<std::mutex> guard(mutex_);
    version_.swap(copy);
}

void PaperListStatusImpl::notifySubscribers() {
    if (subscribers_.subscriberCount() == 0) {
        return;
    }
    // Subscribers read a copy taken under the lock, so that no later write
    // changes the text while a subscriber still reads it.
    std::string version = getPaperListVersion();
    // The pointer refers to a local of this method; a subscriber that keeps the text must copy it.
    subscribers_.notifyAll(&version);
}

}  // namespace Tolvane
