/*
 * Polls one REST printer and feeds its model. start registers a status listener, connects and
 * obtains handlers for the enabled resources; each doUpdate then fetches the bodies through those
 * handlers and passes them on to the identification, ink, printhead and input-device code. A part
 * that fails is logged and marks the poll incomplete, but the parts after it still run. The
 * resource mask in the settings decides which parts take place. Setters and callbacks are
 * installed from outside, and the printer's address serves as its name in the log lines.
 */
#include "rlx/RlxRetrieval.h"

#include <utility>

#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
#include "printer/status/IDeviceStatusSetter.h"
#include "printer/status/IdentificationImpl.h"
#include "rlx/RlxClientFactory.h"
#include "updaterThread/UpdaterThread.h"

namespace Tolvane {

namespace {

using quarn::ws::rlx::trevisk::RlxClientFactory;
using quarn::ws::rlx::trevisk::RlxPrinterSettings;

// Indexed by the Resource enumerators, so the order must match theirs and that of the wanted table
// in createResourceHandlers.
const char* const kResourceKeys[] = {
    RlxRetrieval::kIdentity,       RlxRetrieval::kConfiguration,   RlxRetrieval::kJobTicketDefaults,
    RlxRetrieval::kSuppliesPublic, RlxRetrieval::kSuppliesPrivate, RlxRetrieval::kMediaConfiguration,
};

}  // namespace

RlxRetrieval::RlxRetrieval(const ConnectionSettings& settings)
    : settings_(settings), ink_(settings.url), printheads_(settings.url), inputDevices_(settings.url) {
    // A zero timeout is only logged; the client is still created with it.
    if (settings_.timeout == 0) {
        log("Time out is 0!!");
    }
    client_ = RlxClientFactory::create(clientSettings());
}

// The subscription was built with a pointer to this object and is shared with the client, so it is
// detached before cancel runs and before the members go away.
RlxRetrieval::~RlxRetrieval() {
    if (listener_) {
        listener_->detach();
    }
    if (client_) {
        client_->cancel();
    }
}

std::unique_ptr<RlxPrinterSettings> RlxRetrieval::clientSettings() const {
    auto settings = std::make_unique<RlxPrinterSettings>();
    settings->printerAddress = settings_.url;
    settings->port = static_cast<int32_t>(settings_.securePort);
    settings->secure = settings_.useTls;
    // Scales the configured value down to the milliseconds of the client settings: 30000000
    // becomes 30000. The remainder is dropped.
    settings->timeoutMs = settings_.timeout / 1000;
    settings->userName = settings_.user;
    settings->password = settings_.password;
    return settings;
}

void RlxRetrieval::log(const std::string& message) const {
    logCore(message, settings_.url, kLogError);
}

// RLX_RESOURCE_ALL acts as a bit of the mask: when it is set, the test succeeds for every
// resource, whether or not the resource's own bit is set.
bool RlxRetrieval::enabled(uint64_t bit) const {
    return (settings_.resourceMask & (RLX_RESOURCE_ALL | bit)) != 0;
}

void RlxRetrieval::setInputDeviceSetter(IInputDeviceSetter* setter) {
    inputDevices_.setInputDeviceSetter(setter);
}

void RlxRetrieval::setIdentificationSetter(IIdentificationSetter* setter) {
    identification_ = setter;
}

void RlxRetrieval::setSlotGroupSetter(ISlotGroupSetter* setter) {
    ink_.setSlotGroupSetter(setter);
}

void RlxRetrieval::setSlotSetter(ISlotSetter* setter) {
    ink_.setSlotSetter(setter);
}

void RlxRetrieval::setSlotPHSetter(ISlotPHSetter* setter) {
    printheads_.setSlotPHSetter(setter);
}

void RlxRetrieval::setDeviceStatusSetter(IDeviceStatusSetter* setter) {
    deviceStatus_ = setter;
    if (setter != nullptr) {
        // Written as soon as a setter arrives, so the model has a defined status before the first
        // connection change comes in.
        setter->setTopLevelStatus(OptionalEnum<PrinterStatus>(true, PrinterStatusNotInitialized), true);
    }
}

void RlxRetrieval::onConnectionStatusChange(RlxClient::ConnectionStatus status) {
    // Taken into a local so that the null test and the calls below use the same pointer value.
    IDeviceStatusSetter* setter = deviceStatus_;
    if (setter == nullptr) {
        return;
    }
    // Only these two states are passed on; any other leaves the top-level status as it is.
    if (status == RlxClient::ConnectionStatus::Connected) {
        setter->setTopLevelStatus(OptionalEnum<PrinterStatus>(true, PrinterStatusAwake), false);
    } else if (status == RlxClient::ConnectionStatus::NotConnected) {
        setter->setTopLevelStatus(OptionalEnum<PrinterStatus>(true, PrinterStatusUnreachable), false);
    }
}

uint32_t RlxRetrieval::getPollingTime() {
    UpdaterThread* thread = thread_;
    return thread != nullptr ? thread->getPollingTime() : 0;
}

// Without an updater thread the value is dropped, not stored, and getPollingTime gives 0.
void RlxRetrieval::setPollingTime(uint32_t milliseconds) {
    if (UpdaterThread* thread = thread_) {
        thread->setPollingTime(milliseconds);
    }
}

// The argument is ignored: each call is a full poll.
bool RlxRetrieval::update(bool) {
    return doUpdate();
}

bool RlxRetrieval::isRunning() {
    return running_;
}

bool RlxRetrieval::isLastUpdateComplete() {
    return lastUpdateComplete_;
}

bool RlxRetrieval::isConnected() {
    return connected_;
}

// The getters point at this object itself, so they must not be used after it is destroyed.
PrinterGetters RlxRetrieval::getGetters() {
    PrinterGetters getters;
    getters.paperList = this;
    getters.jobQueues = this;
    getters.alerts = this;
    return getters;
}

void RlxRetrieval::setUpdaterThread(UpdaterThread* thread) {
    thread_ = thread;
}

std::string RlxRetrieval::getAddress() const {
    return settings_.url;
}

uint32_t RlxRetrieval::getHttpsPort() const {
    return settings_.securePort;
}

uint32_t RlxRetrieval::getHttpPort() const {
    return settings_.fallbackPort;
}

// A null argument keeps the stored value, while an empty string replaces it. The client is given a
// complete new settings record in either case.
void RlxRetrieval::updateCredentials(const char* user, const char* password) {
    if (user != nullptr) {
        settings_.user = user;
    }
    if (password != nullptr) {
        settings_.password = password;
    }
    client_->setPrinterSettings(clientSettings());
}

void RlxRetrieval::setTreesReadCallback(std::function<void()> callback) {
    treesRead_ = std::move(callback);
}

void RlxRetrieval::setTreesReadLaterCallback(uint64_t resources,
                                             std::function<void(uint64_t resources)> callback) {
    // The all bit is stripped because doUpdate tests the watched set one resource at a time; a
    // caller has to name each resource it wants to hear about.
    resourcesWatchedLater_ = resources & ~static_cast<uint64_t>(RLX_RESOURCE_ALL);
    treesReadLater_ = std::move(callback);
}

bool RlxRetrieval::start() {
    // Set before the attempt and left set when the connection fails; stop clears it.
    running_ = true;
    // A repeated start makes a new subscription. The old one is detached first, since the client
    // may still hold its shared pointer.
    if (listener_) {
        listener_->detach();
    }
    listener_ = std::make_shared<ConnectionStatusSubscription>(this);
    // Registered ahead of connect, so the listener is in place for the status changes of this very
    // attempt.
    client_->addConnectionStatusListener(listener_);
    std::future<RlxClient::ConnectionStatus> connecting = client_->connect();
    // get may only be called on a valid future, hence the order of the tests. It blocks until the
    // attempt has ended.
    if (connecting.valid() && connecting.get() == RlxClient::ConnectionStatus::Connected) {
        connected_ = true;
        createResourceHandlers();
        return true;
    }
    log("RlxRetrieval::start: Error trying to connect to printer. Keep trying...");
    return false;
}

void RlxRetrieval::stop() {
    client_->cancel();
    running_ = false;
}

void RlxRetrieval::createResourceHandlers() {
    const bool identification = enabled(RLX_RESOURCE_IDENTITY);
    // Inks and printheads are read from the same two supply lists, so either bit is enough to need
    // both handlers.
    const bool supplies = enabled(RLX_RESOURCE_SUPPLIES) || enabled(RLX_RESOURCE_PRINTHEADS);
    const bool media = enabled(RLX_RESOURCE_MEDIA_CONFIGURATION);
    // One flag per resource, in the order of kResourceKeys: three identification documents, two
    // supply lists, then the media configuration. A resource not wanted gets no handler here.
    const bool wanted[ResourceCount] = {identification, identification, identification,
                                        supplies,       supplies,       media};
    for (size_t i = 0; i < ResourceCount; ++i) {
        if (wanted[i]) {
            handlers_[i] = client_->getResourceHandler(kResourceKeys[i]);
        }
    }
}

bool RlxRetrieval::getSubsystemPayload(Resource resource, std::string& body) {
    RlxClient::ResourceHandler* handler = handlers_[resource].get();
    // Null when the resource was not enabled or when start has not yet connected and created the
    // handlers.
    if (handler == nullptr) {
        log(std::string("RlxRetrieval::getSubsystemPayload: Could not create the resource of gun ") +
            kResourceKeys[resource]);
        return false;
    }
    std::future<RlxClient::ResourceHandler::OperationResponse> reading = handler->get(nullptr);
    if (reading.valid()) {
        RlxClient::ResourceHandler::OperationResponse response = reading.get();
        // Only code 200 with a non-empty body succeeds; a 204 counts as an error. body is written
        // on this path alone, so callers keep their string on failure.
        if (response.httpStatusCode == 200 && !response.body.empty()) {
            body = std::move(response.body);
            return true;
        }
    }
    log(std::string("RlxRetrieval::getSubsystemPayload: Error retrieving the body payload of gun ") +
        kResourceKeys[resource]);
    return false;
}

// Runs the enabled parts in turn and gathers the bits of those that succeeded in read. One failure
// is enough to make the result false, while read still drives the callbacks at the end.
bool RlxRetrieval::doUpdate() {
    bool complete = true;
    uint64_t read = 0;
    if (enabled(RLX_RESOURCE_IDENTITY)) {
        if (updateIdentification()) {
            read |= RLX_RESOURCE_IDENTITY;
        } else {
            log("RlxRetrieval::doUpdate: Could not update the identification tree in the first update.");
            complete = false;
        }
    }
    if (enabled(RLX_RESOURCE_SUPPLIES) || enabled(RLX_RESOURCE_PRINTHEADS)) {
        bool inkRead = false;
        bool printheadsRead = false;
        // The flags say more than the result: if the inks succeed and the printheads fail, the
        // poll is incomplete, yet the supplies bit is still recorded.
        if (!updateInksAndPrintHeads(inkRead, printheadsRead)) {
            complete = false;
        }
        if (inkRead) {
            read |= RLX_RESOURCE_SUPPLIES;
        }
        if (printheadsRead) {
            read |= RLX_RESOURCE_PRINTHEADS;
        }
    }
    if (enabled(RLX_RESOURCE_MEDIA_CONFIGURATION)) {
        if (updateMediaSystem()) {
            read |= RLX_RESOURCE_MEDIA_CONFIGURATION;
        } else {
            log("RlxRetrieval::doUpdate - Could not update the media system tree in the first update.");
            complete = false;
        }
    }
    // Stored before the callbacks, so one that calls isLastUpdateComplete gets the outcome of this
    // poll.
    lastUpdateComplete_ = complete;
    if (treesRead_) {
        // Moved out and cleared before the call, so it runs once, and a new callback that it
        // installs itself is kept for the next poll. It runs even when a part of the poll failed.
        std::function<void()> callback = std::move(treesRead_);
        treesRead_ = nullptr;
        callback();
    }
    // The first poll only notes which watched resources it could not read; later polls report them
    // as they arrive. If supplies and media are watched and only media fails at first, the poll
    // that finally reads it calls back with the media bit alone.
    if (!firstUpdateDone_) {
        firstUpdateDone_ = true;
        for (uint64_t bit : {RLX_RESOURCE_IDENTITY, RLX_RESOURCE_SUPPLIES, RLX_RESOURCE_PRINTHEADS,
                             RLX_RESOURCE_MEDIA_CONFIGURATION}) {
            if ((resourcesWatchedLater_ & bit) != 0 && enabled(bit) && (read & bit) == 0) {
                resourcesPendingLater_ |= bit;
            }
        }
    } else if ((resourcesPendingLater_ & read) != 0 && treesReadLater_) {
        // The bits are cleared before the call, so each is reported once. While no callback is
        // set, they stay pending.
        const uint64_t first = resourcesPendingLater_ & read;
        resourcesPendingLater_ &= ~first;
        treesReadLater_(first);
    }
    return complete;
}

bool RlxRetrieval::updateIdentification() {
    std::string identity;
    std::string configuration;
    std::string defaults;
    // Stops at the first body that cannot be fetched; the remaining ones are not requested.
    if (!getSubsystemPayload(Identity, identity) || !getSubsystemPayload(Configuration, configuration) ||
        !getSubsystemPayload(JobTicketDefaults, defaults)) {
        log("RlxRetrieval::updateIdentification: Could not get the RLX subsystems of the identification.");
        return false;
    }
    // Parsed into a separate object, so a failed parse leaves the model untouched and the result
    // can be compared with it.
    IdentificationImpl fresh;
    if (!RlxParser::parseIdentification(identity, configuration, defaults, fresh, settings_.url)) {
        log("RlxRetrieval::updateIdentification: Error parsing the RLX subsystems of the identification.");
        return false;
    }
    auto* model = dynamic_cast<IdentificationImpl*>(identification_);
    // A setter that was never handed over and one of another type both end up here, because a
    // dynamic_cast of null gives null.
    if (model == nullptr) {
        return false;
    }
    // The model becomes the printer's answer: a feature it no longer lists
    // goes too, or the two would differ at every poll.
    if (!(fresh == *model)) {
        // Subscribers are told only after the values are in place, and not at all when the poll
        // brought no change.
        model->replaceFrom(fresh);
        model->notifySubscribers();
    }
    return true;
}

// The flags are written only once both lists are at hand, so an early return leaves them at the
// caller's false.
bool RlxRetrieval::updateInksAndPrintHeads(bool& inkRead, bool& printheadsRead) {
    std::string publicBody;
    std::string privateBody;
    if (!getSubsystemPayload(SuppliesPublic, publicBody) ||
        !getSubsystemPayload(SuppliesPrivate, privateBody)) {
        log("RlxRetrieval::updateInksAndPrintHeads: Could not get the RLX subsystems of the supplies.");
        return false;
    }
    rapidjson::Document publicDoc;
    if (!RlxParser::parseDocument(publicBody, publicDoc)) {
        log("RlxRetrieval::updateInksAndPrintHeads: Error trying to parse the public supplies RLX "
            "subsystem.");
        return false;
    }
    rapidjson::Document privateDoc;
    if (!RlxParser::parseDocument(privateBody, privateDoc)) {
        log("RlxRetrieval::updateInksAndPrintHeads: Error trying to parse the private supplies RLX "
            "subsystem.");
        return false;
    }
    // The two documents nest their lists differently. The lists point into publicDoc and
    // privateDoc, which must therefore outlive the builders' calls.
    const RlxParser::Json* publicList = RlxParser::find(publicDoc, "/supplies/suppliesList");
    if (publicList == nullptr || !publicList->IsArray()) {
        log("RlxRetrieval::updateInksAndPrintHeads: Could not get the public array of supplies.");
        return false;
    }
    const RlxParser::Json* privateList = RlxParser::find(privateDoc, "/suppliesList");
    if (privateList == nullptr || !privateList->IsArray()) {
        log("RlxRetrieval::updateInksAndPrintHeads: Could not get the private array of supplies.");
        return false;
    }
    bool result = true;
    // Each part runs whatever the other's outcome. A disabled part leaves its flag false without
    // lowering the result.
    if (enabled(RLX_RESOURCE_SUPPLIES)) {
        inkRead = ink_.buildInkSlotsAndInkGroups(*publicList, *privateList);
        if (!inkRead) {
            log("RlxRetrieval::updateInksAndPrintHeads: Could not update the inks tree in the first "
                "update.");
            result = false;
        }
    }
    if (enabled(RLX_RESOURCE_PRINTHEADS)) {
        printheadsRead = printheads_.buildPrintheadSlots(*publicList, *privateList);
        if (!printheadsRead) {
            log("RlxRetrieval::updateInksAndPrintHeads: Could not update the printheads tree in the first "
                "update.");
            result = false;
        }
    }
    return result;
}

bool RlxRetrieval::updateMediaSystem() {
    if (handlers_[MediaConfiguration] == nullptr) {
        log("RlxRetrieval::updateMediaSystem - The media configuration resource is not set!");
        return false;
    }
    std::string body;
    if (!getSubsystemPayload(MediaConfiguration, body)) {
        log("RlxRetrieval::updateMediaSystem - Could not update the media configuration.");
        return false;
    }
    return inputDevices_.updateInputDevices(body);
}

// publicSupplies must be an array, since GetArray requires one; the callers check this beforehand.
bool RlxRetrieval::forEachSupply(const RlxParser::Json& publicSupplies, const char* supplyType,
                                 const std::string& prefix, const std::string& printerName,
                                 const std::function<bool(const RlxParser::Json& entry)>& each) {
    ListCap cap(std::string(supplyType) + " supplies", printerName);
    for (const RlxParser::Json& entry : publicSupplies.GetArray()) {
        std::string type;
        // An entry without a type ends the walk as a failure, because it cannot be told whether it
        // was one of those wanted.
        if (!RlxParser::readText(entry, "/supplyType", type)) {
            logCore(prefix + "Could not get the supply type.", printerName, kLogError);
            return false;
        }
        if (type != supplyType) {
            continue;
        }
        // Asked after the type filter, so entries of other types do not count towards the cap. A
        // refusal ends the walk but still returns true.
        if (!cap.admit()) {
            break;
        }
        if (!each(entry)) {
            return false;
        }
    }
    return true;
}

}  // namespace Tolvane
