/*
 * Searches the network on a detached thread, pass after pass, until the time is up or cancel is
 * called, and hands each new printer to a listener. discover stores the settings and starts run;
 * run enumerates devices, examine filters them by model, and offer checks SNMP and duplicates
 * before it calls the listener. running_ guards the settings: only the caller that moves it from 0
 * to 1 may write them. endSignal_ says that the run should stop, while wakeEvent_ cuts its waits
 * short. threads_ outlasts running_ and tells the destructor when the thread has finished with the
 * instance.
 */
#include "legacy/DiscoveryLargeFormat.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "iolib/address_family.h"
#include "iolib/device_walker.h"
#include "iolib/enumerator.h"
#include "iolib/network_enumeration.h"
#include "legacy/DiscoveredPrinter.h"
#include "legacy/SNMPDeviceStatus.h"
#include "legacy/SNMPSession.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

namespace {

// Given to the listener in place of a serial number or firmware the device did not report.
const char kUnavailable[] = "unavailable";
// A quarter of a second per try (the session retries once).
const uint64_t kReachabilityTimeout = 250000;
// Both pauses go through waitForEnd, so a cancel cuts them short.
const uint32_t kPauseAfterAcceptedMs = 200;
// Keeps run from spinning when the enumerator fails to start at once, again and again.
const uint32_t kPauseAfterFailedStartMs = 500;
const auto kDestructorWait = std::chrono::seconds(5);

}  // namespace

// Tallies of one run over all its passes, so a printer that answers in three passes adds three to
// total.
struct DiscoveryLargeFormat::RunCounters {
    int32_t total = 0;
    int32_t accepted = 0;
    int32_t alreadyAdded = 0;
    int32_t filteredOut = 0;
    int32_t snmpError = 0;
};

namespace {

// The device's first address of the family, as text; empty when it has none.
std::string addressText(iolib::device& device, int32_t family) {
    iolib::ref<iolib::address> found = iolib::ref<iolib::address>::adopt(device.address_by_family(family));
    return found ? std::string(found->text()) : std::string();
}

// Only the success of the status query matters; the values it reads are discarded. Without an
// address no session is opened.
bool reachableBySnmp(const std::string& address) {
    if (address.empty()) {
        return false;
    }
    LegacyHost::SNMPSession session(address, kReachabilityTimeout);
    LegacyHost::SNMPDeviceStatus status(&session);
    OptionalEnum<AbridgedPrinterStatus> ignoredStatus;
    uint32_t ignoredUncertain = 0;
    return status.update(ignoredStatus, ignoredUncertain);
}

}  // namespace

// An entry matches as a case-sensitive prefix: "AB" accepts "AB 100" but not "XAB". An empty entry
// accepts every model, whereas an empty filter accepts none.
bool matchesModelFilter(const char* model, const std::vector<std::string>& filter) {
    bool matches = false;
    for (const auto& entry : filter) {
        matches = matches || std::strncmp(model, entry.c_str(), entry.size()) == 0;
    }
    return matches;
}

// Escapes only the printer text. Callers must escape device texts they put into message
// themselves.
void logDiscovWithCount(const std::string& message, int32_t count, const std::string& printer, int level) {
    logDiscov(message + std::to_string(count), escapeControlCharacters(printer), level);
}

// Host names decide when both records have one, whatever the addresses say. A record with a name
// never equals one without, even at the same address. With no names, one equal non-empty address
// of either family is enough.
bool DiscoveryLargeFormat::samePrinter(const iolib::address_texts& a, const iolib::address_texts& b) {
    if (a.host_name.empty() != b.host_name.empty()) {
        return false;
    }
    if (!a.host_name.empty()) {
        return a.host_name == b.host_name;
    }
    return (!a.ipv4.empty() && a.ipv4 == b.ipv4) || (!a.ipv6.empty() && a.ipv6 == b.ipv6);
}

// Records the printer unless it is known and tells whether it was new. Passes repeat, so without
// this the listener would get the same printer in each of them.
bool DiscoveryLargeFormat::accept(const iolib::address_texts& record) {
    for (const iolib::address_texts& known : accepted_) {
        if (samePrinter(known, record)) {
            return false;
        }
    }
    accepted_.push_back(record);
    return true;
}

DiscoveryLargeFormat* DiscoveryLargeFormat::getInstance() {
    static DiscoveryLargeFormat instance;
    return &instance;
}

DiscoveryLargeFormat::DiscoveryLargeFormat() {
    // The core log is built before this instance, so that it outlives the
    // thread's last lines during the process's exit.
    (void)CoreLogSink::threshold();
    // If this fails the descriptor is negative and waits fall back to sleeping. Non-blocking mode
    // lets discover drain the event without hanging on an empty one.
    wakeEvent_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

// The thread is detached and can't be joined, so this polls threads_ for up to five seconds.
// running_ would not do: it drops to 0 before the listener's last call has returned.
DiscoveryLargeFormat::~DiscoveryLargeFormat() {
    const auto deadline = std::chrono::steady_clock::now() + kDestructorWait;
    // Signalled again on every round: a discovery that a listener starts
    // from onDiscoveryFinished ends at once as well.
    while (threads_.load() != 0 && std::chrono::steady_clock::now() < deadline) {
        endSignal_.store(1);
        if (wakeEvent_ >= 0) {
            const uint64_t one = 1;
            (void)!::write(wakeEvent_, &one, sizeof(one));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A thread that is still running keeps using the event.
    if (threads_.load() == 0 && wakeEvent_ >= 0) {
        ::close(wakeEvent_);
    }
}

// Returns as soon as the thread is started; false means that a discovery is running or the thread
// could not be made. Both times are in microseconds, and a discoveryTimeOut of 0 means no limit.
// The listener may be null, otherwise it must stay valid until its onDiscoveryFinished has
// returned.
bool DiscoveryLargeFormat::discover(const std::vector<std::string>& modelFilter, uint64_t queryTimeOut,
                                    uint64_t discoveryTimeOut, IDiscovery::IDiscoveryListener* listener) {
    logDiscov("DiscoveryLargeFormat::discover queryTimeOut = " + std::to_string(queryTimeOut) +
                  " discoveryTimeOut = " + std::to_string(discoveryTimeOut) + " ->",
              "", kLogInfo);
    int32_t idle = 0;
    // Claims the run in one atomic step, so of two simultaneous callers only one goes on to write
    // the members below.
    if (!running_.compare_exchange_strong(idle, 1)) {
        logDiscov("Discovery::discover - Thread already running!", "", kLogInfo);
        return false;
    }
    queryTimeOut_ = queryTimeOut;
    discoveryTimeOut_ = discoveryTimeOut;
    listener_ = listener;
    modelFilter_ = modelFilter;
    // Clears what an earlier cancel left behind, both the signal and the event; otherwise the new
    // run would end or wake at once.
    int32_t set = 1;
    endSignal_.compare_exchange_strong(set, 0);
    uint64_t drained = 0;
    while (wakeEvent_ >= 0 && ::read(wakeEvent_, &drained, sizeof(drained)) > 0) {
    }
    // Counted before the thread exists, so the destructor can't see zero while it is starting.
    threads_.fetch_add(1);
    try {
        std::thread([this] { run(); }).detach();
    } catch (const std::system_error&) {
        // Takes back both marks so that a later discover can try again.
        threads_.fetch_sub(1);
        running_.store(0);
        return false;
    }
    return true;
}

// Only asks for the end and does not wait for it; the result is true in every case. The listener
// learns of the end through onDiscoveryFinished.
bool DiscoveryLargeFormat::cancel() {
    if (running_.load() == 0) {
        logDiscov("Discovery::cancel - Thread is not running!", "", kLogInfo);
        return true;
    }
    logDiscov("Discovery::cancel - Setting end signal", "", kLogInfo);
    int32_t clear = 0;
    if (!endSignal_.compare_exchange_strong(clear, 1)) {
        logDiscov("Discovery::cancel - WARNING end signal was not 0!!!!!!!!", "", kLogInfo);
    } else {
        logDiscov("Discovery::cancel - end signal was 0(that is expected)", "", kLogInfo);
    }
    // Raised after the signal is set, so a woken waitForEnd finds the signal. That method polls
    // without reading the event, so one cancel also ends its later waits.
    if (wakeEvent_ >= 0) {
        const uint64_t one = 1;
        (void)!::write(wakeEvent_, &one, sizeof(one));
    }
    return true;
}

// Waits up to the given time and tells whether the end was asked for. Without an event the whole
// time is slept, and a cancel is noticed only afterwards.
bool DiscoveryLargeFormat::waitForEnd(uint32_t milliseconds) const {
    if (endSignal_.load() != 0) {
        return true;
    }
    if (wakeEvent_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    } else {
        pollfd event{wakeEvent_, POLLIN, 0};
        (void)::poll(&event, 1, static_cast<int>(milliseconds));
    }
    return endSignal_.load() != 0;
}

// The device's address for the client: its host name, else its IPv4, else
// its IPv6 address; empty (logged) when it has none of them.
std::string DiscoveryLargeFormat::deviceAddress(iolib::device& device) {
    std::string url = addressText(device, iolib::af_hostname);
    if (url.empty()) {
        logDiscovIndented("Device not found by hostname!!! Searching by IPV4", "", kLogInfo);
        url = addressText(device, iolib::af_inet);
    }
    if (url.empty()) {
        logDiscovIndented("Device not found by hostname neither IPV4!!! Searching by IPV6", "", kLogInfo);
        url = addressText(device, iolib::af_inet6);
    }
    if (url.empty()) {
        logDiscovIndented("Device not found by any desired address type!!!", "", kLogWarning);
    }
    return url;
}

// The serial number or firmware a device reported (label " serial :" or
// " fw :"), or "unavailable" when it reported none (missing "SN" or "FW").
std::string DiscoveryLargeFormat::reportedField(const char* value, const char* label, const char* missing,
                                                const std::string& url, const std::string& model,
                                                int32_t total) {
    // Only the log lines get escaped text; the value returned is the one the device reported.
    if (value == nullptr) {
        logDiscovWithCount("->found host(" + std::string(missing) +
                               " not available!!!): " + escapeControlCharacters(url) +
                               " model : " + escapeControlCharacters(model) + " ",
                           total, url, kLogWarning);
        return kUnavailable;
    }
    logDiscovWithCount("->found host : " + escapeControlCharacters(url) + " model : " +
                           escapeControlCharacters(model) + label + escapeControlCharacters(value) + " ",
                       total, url, kLogInfo);
    return value;
}

// Waits out the rest of a pass, but not beyond the discovery's own limit. With 1.5 s of the pass
// left, a limit of 10 s and 9.2 s elapsed, it waits 0.8 s.
void DiscoveryLargeFormat::waitUntil(std::chrono::steady_clock::time_point until,
                                     std::chrono::steady_clock::time_point start) const {
    using std::chrono::microseconds;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) {
        return;
    }
    uint64_t leftUs = static_cast<uint64_t>(std::chrono::ceil<microseconds>(until - now).count());
    if (discoveryTimeOut_ != 0) {
        const auto elapsedUs =
            static_cast<uint64_t>(std::chrono::duration_cast<microseconds>(now - start).count());
        // The comparison guards the unsigned subtraction, which would wrap to a huge wait once the
        // limit has passed.
        leftUs = std::min(leftUs, discoveryTimeOut_ > elapsedUs ? discoveryTimeOut_ - elapsedUs : 0);
    }
    if (leftUs != 0) {
        // Whole milliseconds, rounded up; a query time-out is at most 2^32 us.
        waitForEnd(static_cast<uint32_t>((leftUs + 999) / 1000));
    }
}

// Elapsed time is cut to whole milliseconds before the comparison: with a limit of 1500 us, 1.9 ms
// counts as 1000 and passes, while 2 ms ends the run.
bool DiscoveryLargeFormat::withinTime(std::chrono::steady_clock::time_point start) const {
    if (endSignal_.load() != 0) {
        return false;
    }
    const auto elapsedMs = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
    return discoveryTimeOut_ == 0 || elapsedMs * 1000 < discoveryTimeOut_;
}

// A device without a usable address is dropped before it is counted, so total covers only those
// with one. A null model becomes an empty text.
void DiscoveryLargeFormat::examine(iolib::device& device, RunCounters& count) {
    const std::string model = device.model() != nullptr ? device.model() : "";
    const std::string ip = device.ip_text();
    const std::string url = deviceAddress(device);
    if (url.empty()) {
        return;
    }
    ++count.total;
    logDiscovWithCount("->found host : " + escapeControlCharacters(url) + " IP : " +
                           escapeControlCharacters(ip) + " model : " + escapeControlCharacters(model) + " ",
                       count.total, url, kLogInfo);
    if (matchesModelFilter(model.c_str(), modelFilter_)) {
        offer(device, url, model, ip, count);
    } else {
        logDiscovWithCount("->found host : " + escapeControlCharacters(url) +
                               " model : " + escapeControlCharacters(model) + " ",
                           count.total, url, kLogInfo);
        ++count.filteredOut;
        logDiscovWithCount("Filtered out!!!(" + escapeControlCharacters(model) + ")", count.filteredOut, "",
                           kLogInfo);
    }
    logDiscovWithCount(
        "<-found host : " + escapeControlCharacters(url) + " model : " + escapeControlCharacters(model) + " ",
        count.total, url, kLogInfo);
}

// Reachability is tested before the duplicate check, and that order matters: a printer that
// doesn't answer SNMP is not recorded, so a later pass can still accept it.
void DiscoveryLargeFormat::offer(iolib::device& device, const std::string& url, const std::string& model,
                                 const std::string& ip, RunCounters& count) {
    // Lives only for this call, so a listener must copy whatever it wants to keep.
    Tolvane::DiscoveredPrinter printer("", "", "");
    printer.setUrl(url);
    printer.setModel(model);
    printer.setIp(ip);
    printer.setSerial(reportedField(device.serial_number(), " serial :", "SN", url, model, count.total));
    printer.setFw(reportedField(device.firmware(), " fw :", "FW", url, model, count.total));
    // Only to the address the answer came from: a host name or address
    // named in the answer may point anywhere.
    if (!reachableBySnmp(device.sender_text())) {
        ++count.snmpError;
        logDiscovWithCount("Printer is not reachable by SNMP(" + escapeControlCharacters(model) +
                               "), IP : " + escapeControlCharacters(ip) + ". It will not be added!!!!!!",
                           count.snmpError, url, kLogInfo);
        return;
    }
    iolib::address_texts record;
    device.fill_address_texts(record);
    if (!accept(record)) {
        ++count.alreadyAdded;
        logDiscovWithCount("Printer already accepted!!!(" + escapeControlCharacters(model) + " serial:" +
                               escapeControlCharacters(printer.getSerial()) + "). Not adding it!!!",
                           count.alreadyAdded, url, kLogInfo);
        return;
    }
    ++count.accepted;
    logDiscovWithCount(
        "Accepted!!!(" + escapeControlCharacters(model) + ")Printer is reachable by SNMP. Adding it!!!",
        count.accepted, url, kLogInfo);
    if (listener_ != nullptr) {
        // Runs on the discovery thread, so a slow listener holds up the search.
        listener_->onPrinterDiscovered(&printer);
    }
    waitForEnd(kPauseAfterAcceptedMs);
}

// The thread's body: repeats passes while time remains, then reports the end. The order of the
// closing steps decides when a new discover or the destructor may proceed.
void DiscoveryLargeFormat::run() {
    RunCounters count;
    logDiscov("run->", "", kLogInfo);
    // Duplicates are judged within one run; a new discovery reports known printers again.
    accepted_.clear();

    iolib::ref<iolib::enumerator> enumerator =
        iolib::ref<iolib::enumerator>::adopt(iolib::create_network_enumerator());
    // Only the low 32 bits count, so the enumerator's time-out and the wait at the end of a pass
    // use the same value.
    const auto queryTimeOut = std::chrono::microseconds(queryTimeOut_ & 0xFFFFFFFFu);
    enumerator->set_timeout(static_cast<uint32_t>(queryTimeOut.count()));
    // Gives the enumerator the same event that cancel raises.
    enumerator->set_cancel_event(wakeEvent_);

    const auto start = std::chrono::steady_clock::now();
    while (withinTime(start)) {
        const auto passStart = std::chrono::steady_clock::now();
        // A failed start is not reported to the listener; it is tried again until the time is up
        // or a cancel comes.
        if (enumerator->start() != iolib::S_OK) {
            waitForEnd(kPauseAfterFailedStartMs);
            continue;
        }
        logDiscov("looping through network enumerator->", "", kLogInfo);
        // The time is checked before each device, since a single one can cost several SNMP tries
        // and a pause.
        for (iolib::device_walker walker(enumerator->first()); walker.get() != nullptr && withinTime(start);
             walker.advance()) {
            examine(*walker.get(), count);
        }
        // The I/O library's own report of the drop reaches no client.
        if (enumerator->responses_dropped()) {
            logDiscov("more than " + std::to_string(iolib::impl::network_enumeration::max_devices) +
                          " responses in one pass; further ones are dropped",
                      "", kLogWarning);
        }
        logDiscov("looping through network enumerator<-", "", kLogInfo);
        // A pass that ended before its query time-out (its room was full)
        // waits out the rest of it, so that requests never go out faster
        // than one a query time-out, whatever the printers answer.
        waitUntil(passStart + queryTimeOut, start);
    }

    // Read while running_ is still 1, as the next discover clears the signal. The listener pointer
    // is copied below for the same reason.
    const bool cancelled = endSignal_.load() != 0;
    logDiscov(std::string("run<- Discovery by ") + (cancelled ? "cancel " : "time out ") +
                  "total = " + std::to_string(count.total) + " accepted = " + std::to_string(count.accepted) +
                  " already added = " + std::to_string(count.alreadyAdded) + "filtered out = " +
                  std::to_string(count.filteredOut) + " snmp error  = " + std::to_string(count.snmpError) +
                  " already added = " + std::to_string(count.alreadyAdded),
              "", kLogInfo);
    IDiscovery::IDiscoveryListener* const listener = listener_;
    // The last pass's sockets close and the firewall is restored before the
    // discovery counts as ended.
    enumerator = iolib::ref<iolib::enumerator>();
    // From here on the next discover may start its thread and write the
    // members: this thread touches none of them but the thread count.
    running_.store(0);
    // The argument is true when the time ran out and false after a cancel. As running_ is already
    // 0, the listener may start the next discovery from this call.
    if (listener != nullptr) {
        listener->onDiscoveryFinished(!cancelled);
    }
    // Must stay the last step: once the count is zero, the destructor may close the event and the
    // instance may be gone.
    threads_.fetch_sub(1);
}
