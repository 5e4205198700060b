// Shared pieces of the web-service retrieval's tests: Discovery and
// identification documents of both generations, a device status that
// records what the walk writes, and a fixture that builds a retrieval
// against the fake printer with the model's setters in place.
#ifndef ZVTL_TESTS_WS_WSRETRIEVALTESTSUPPORT_H
#define ZVTL_TESTS_WS_WSRETRIEVALTESTSUPPORT_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "printer/status/DeviceStatusImpl.h"
#include "printer/status/IdentificationImpl.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsRetrieval;

// One Tree node; mod < 0 leaves the ModificationNumber out.
struct TreeSpec {
    std::string name;
    std::string uri;
    int mod;
};

inline std::string treesXml(const std::vector<TreeSpec>& trees, const std::string& p) {
    std::string text = "<" + p + "Trees>";
    for (const TreeSpec& tree : trees) {
        text += "<" + p + "Tree><" + p + "Name>" + tree.name + "</" + p + "Name><" + p + "URI>" + tree.uri +
                "</" + p + "URI><" + p + "RootNode>x</" + p + "RootNode>";
        if (tree.mod >= 0) {
            text +=
                "<" + p + "ModificationNumber>" + std::to_string(tree.mod) + "</" + p + "ModificationNumber>";
        }
        text += "</" + p + "Tree>";
    }
    return text + "</" + p + "Trees>";
}

// A second-generation Discovery; power "" leaves the PowerState out.
inline std::string discovery2(const std::vector<TreeSpec>& trees, const std::string& power = "Online",
                              bool withVersion = true) {
    std::string text = "<tlws:Discovery xmlns:tlws='urn:any'>";
    if (withVersion) {
        text +=
            "<tlws:SchemaVersion><tlws:Major>2</tlws:Major><tlws:Minor>7</tlws:Minor></tlws:SchemaVersion>";
    }
    if (!power.empty()) {
        text += "<tlws:PowerState><tlws:PowerMode>" + power + "</tlws:PowerMode></tlws:PowerState>";
    }
    return text + treesXml(trees, "tlws:") + "</tlws:Discovery>";
}

// A first-generation Discovery (no namespace on the root).
inline std::string discovery1(const std::vector<TreeSpec>& trees, const std::string& power = "Online") {
    return "<Discovery><SchemaVersion><Major>1</Major><Minor>4</Minor></"
           "SchemaVersion><PowerState><PowerMode>" +
           power + "</PowerMode></PowerState>" + treesXml(trees, "") + "</Discovery>";
}

// A second-generation identification from its Fields and FeatureDictionaries
// contents; a part given as "-" is left out with its element.
inline std::string identification2(const std::string& fields, const std::string& dictionaries) {
    std::string text = "<tlws:Identification xmlns:tlws='urn:any'>";
    if (fields != "-") {
        text += "<tlws:Fields>" + fields + "</tlws:Fields>";
    }
    if (dictionaries != "-") {
        text += "<tlws:FeatureDictionaries>" + dictionaries + "</tlws:FeatureDictionaries>";
    }
    return text + "</tlws:Identification>";
}

// A route whose requests take the bodies in turn (the last one repeats).
inline std::string bodies(const std::string& key, const std::vector<std::string>& xml) {
    std::string steps;
    for (const std::string& body : xml) {
        steps += (steps.empty() ? "" : ",") + jsonBody(body);
    }
    return "\"" + key + "\": [" + steps + "]";
}

// The "(ASSERT) " records of the assertions with text.
inline size_t assertions(LogCapture& capture, const std::string& text) {
    LogCapture::flushPending();
    size_t n = 0;
    for (const auto& line : capture.take()) {
        n += line.second.find("(ASSERT)") != std::string::npos && line.second.find(text) != std::string::npos;
    }
    return n;
}

// The real device status, with every top-level status and all-trees-read
// flag the retrieval writes recorded in order.
class RecordingDeviceStatus final : public Tolvane::IDeviceStatusSetter {
public:
    Tolvane::IDeviceStatus* getDeviceStatus() override { return model.getDeviceStatus(); }
    void setLegacyStatus(const std::string& message,
                         OptionalEnum<PrinterStatusLegacyCategory> category) override {
        model.setLegacyStatus(message, category);
    }
    void setTopLevelStatus(OptionalEnum<PrinterStatus> status, bool keepCurrent) override {
        topLevel.emplace_back(status.value, keepCurrent);
        model.setTopLevelStatus(status, keepCurrent);
    }
    void setDeviceStatus(OptionalEnum<PrinterStatus> status, OptionalEnum<DeviceStatusSeverity> severity,
                         std::vector<OptionalEnum<PrinterStatus>> statuses,
                         const DeviceActivity* mostRelevant, const std::vector<DeviceActivity>& activities,
                         const std::vector<OptionalEnum<DeviceActivityName>>& readyToExecute) override {
        ++deviceStatusWrites;
        model.setDeviceStatus(status, severity, std::move(statuses), mostRelevant, activities,
                              readyToExecute);
    }
    void setAllTreesRead(bool allTreesRead) override {
        allTreesReadCalls.push_back(allTreesRead);
        model.setAllTreesRead(allTreesRead);
    }

    Tolvane::DeviceStatusImpl model{"fake-printer"};
    std::vector<std::pair<int32_t, bool>> topLevel;  // status, keep-current
    std::vector<bool> allTreesReadCalls;
    int deviceStatusWrites = 0;
};

// Counts the client layer's one-shot callbacks.
struct CallbackCounts {
    int unread = 0;
    int updated = 0;
    static void onUnread(void* context, qmowsRetrieval*) { ++static_cast<CallbackCounts*>(context)->unread; }
    static void onUpdated(void* context) { ++static_cast<CallbackCounts*>(context)->updated; }
};

class RetrievalTest : public FakePrinterTest {
protected:
    // A retrieval on the fake printer with the device status and the
    // identification handed over, fast wake-up timing and the callbacks.
    qmowsRetrieval& makeRetrieval(uint32_t mask, bool skipFirstWake = false) {
        retrieval_.reset(new qmowsRetrieval(address(), 2000000, 8080, skipFirstWake));
        retrieval_->applyTreeMask(mask);
        retrieval_->setDeviceStatusSetter(&deviceStatus_);
        retrieval_->setIdentificationSetter(&identification_);
        retrieval_->setUnreadTreesCallback(&CallbackCounts::onUnread, &callbacks_);
        retrieval_->setTreesUpdatedCallback(&CallbackCounts::onUpdated, &callbacks_);
        retrieval_->session().setWakeTiming({20, 2000, 20});
        retrieval_->setFirstContactWakeTimeout(3000);
        return *retrieval_;
    }

    void TearDown() override {
        retrieval_.reset();
        FakePrinterTest::TearDown();
    }

    // "METHOD path[?query]" of the requests from the n-th on.
    std::vector<std::string> requestsFrom(size_t n = 0) const {
        std::vector<std::string> out;
        const auto all = printer_.requests();
        for (size_t i = n; i < all.size(); ++i) {
            out.push_back(all[i].method + " " + all[i].path +
                          (all[i].query.empty() ? "" : "?" + all[i].query));
        }
        return out;
    }
    size_t requestCount() const { return printer_.requests().size(); }

    int32_t topLevelStatus() {
        Tolvane::IDeviceStatus::IStatusSnapshot* snapshot = deviceStatus_.model.getSnapshot();
        const int32_t value = snapshot->getStatusOverview()->getMostRelevantStatus().value;
        deviceStatus_.model.deleteSnapshot(snapshot);
        return value;
    }

    RecordingDeviceStatus deviceStatus_;
    Tolvane::IdentificationImpl identification_;
    CallbackCounts callbacks_;
    std::unique_ptr<qmowsRetrieval> retrieval_;
};

constexpr const char* kDiscoveryGet = "GET /QMOWebServices/TL/Discovery.xml?flavor=brevan";
constexpr const char* kWakePost = "POST /zv/device/wake/";

#endif
