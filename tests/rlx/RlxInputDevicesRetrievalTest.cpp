// The input-device retrieval over the media configuration document: which
// devices it creates and with what, when it notifies, and how it reports
// elements and documents it cannot use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rlx/RlxInputDevicesRetrieval.h"
#include "rlx/RlxModelSupport.h"
#include "support/LogCapture.h"

namespace {

using rlxtest::core;

// The name given to the retrieval; its log lines carry it, so the expected lines are built with
// the same one.
const std::string kPrinter = "10.1.2.3";
const std::string kPrefix = "RlxInputDevicesRetrieval::";

// A retrieval wired to a printer model of its own. The model comes first because the retrieval
// keeps writing into its printer; in reverse order of destruction the retrieval goes before the
// printer does.
struct Rig {
    rlxtest::Model model;
    Tolvane::RlxInputDevicesRetrieval inputs{kPrinter};
    rlxtest::CountingSubscriber subscriber;

    Rig() { inputs.setInputDeviceSetter(model.printer.get()); }

    std::vector<IMediaSystemStatus::IInputDevice*> devices() {
        std::vector<IMediaSystemStatus::IInputDevice*> out;
        model.printer->getInputDevices(out);
        return out;
    }
    // The reported status of the device at that position. The value is copied out before the
    // snapshot is given back to its device, and at() throws when there is no such device, which
    // fails the test instead of reading past the end.
    OptionalEnum<InputDeviceUserReportedStatus> status(size_t index) {
        IMediaSystemStatus::IInputDevice* device = devices().at(index);
        IMediaSystemStatus::IInputDeviceSnapshot* snapshot = device->getSnapshot();
        const OptionalEnum<InputDeviceUserReportedStatus> value = snapshot->getReportedStatus();
        device->deleteSnapshot(snapshot);
        return value;
    }
};

// Wraps the elements in a media document. The text goes in as it is, so several elements may be
// passed with commas between them, and a malformed one stays malformed.
std::string inputs(const std::string& elements) {
    return R"({"inputs": [)" + elements + "]}";
}

TEST(RlxInputDevicesRetrievalTest, CreatesADeviceSilentlyAndNotifiesOnlyChanges) {
    Rig rig;
    ASSERT_TRUE(rig.inputs.updateInputDevices(inputs(R"({"mediaSourceId": "roll_1", "status": "ok"})")));
    ASSERT_EQ(rig.devices().size(), 1u);
    IMediaSystemStatus::IInputDevice* roll = rig.devices()[0];
    EXPECT_EQ(roll->getIdForUI().value, IMediaSystemTypes::InputIdRoll1);
    EXPECT_EQ(roll->getIdForPrn(), "Roll1");
    EXPECT_TRUE(roll->getType().valid);
    EXPECT_EQ(roll->getType().value, 0);
    EXPECT_TRUE(roll->getInstallationType().valid);
    EXPECT_EQ(roll->getInstallationType().value, 2);
    EXPECT_EQ(roll->getDrawer(), nullptr);
    EXPECT_TRUE(rig.status(0).valid);
    EXPECT_EQ(rig.status(0).value, 17);
    roll->subscribe(&rig.subscriber, Distance());

    // One update and the state after it. The notifications are a running total, so the steps
    // depend on the ones before them.
    struct Step {
        const char* element;
        int32_t status;
        int notifications;  // in total so far
        bool warned;
    };
    // Follow the total: "ok" again leaves it at 0, "error" changes 17 to 9 and makes it 1, the
    // repeat adds nothing, and a missing status falls back to 0 and makes it 2. The number 17 is
    // not taken as a status although "ok" maps to that value; it counts as missing. An unknown
    // word such as "paused" also gives 0 but without the warning, and since the value was 0
    // already nobody is notified.
    const std::vector<Step> steps = {
        {R"({"mediaSourceId": "roll_1", "status": "ok"})", 17, 0, false},
        {R"({"mediaSourceId": "roll_1", "status": "error"})", 9, 1, false},
        {R"({"mediaSourceId": "roll_1", "status": "error"})", 9, 1, false},
        {R"({"mediaSourceId": "roll_1"})", 0, 2, true},
        {R"({"mediaSourceId": "roll_1", "status": 17})", 0, 2, true},
        {R"({"mediaSourceId": "roll_1", "status": "paused"})", 0, 2, false},
    };
    for (const Step& s : steps) {
        // A new capture in each pass, so the warning is counted for this step alone.
        LogCapture capture;
        EXPECT_TRUE(rig.inputs.updateInputDevices(inputs(s.element))) << s.element;
        EXPECT_EQ(rig.status(0).value, s.status) << s.element;
        // The fallback is a valid value of 0, not an unset one.
        EXPECT_TRUE(rig.status(0).valid) << s.element;
        EXPECT_EQ(rig.subscriber.count, s.notifications) << s.element;
        EXPECT_EQ(capture.count(core(kPrinter, kPrefix + "parseInputDeviceSnapshot: rlx status missing.")),
                  s.warned ? 1u : 0u)
            << s.element;
    }
    // The same id updates the device it created and does not add another, which is why roll could
    // be kept through all the steps.
    EXPECT_EQ(rig.devices().size(), 1u);
    roll->unsubscribe(&rig.subscriber);
}

TEST(RlxInputDevicesRetrievalTest, UnlistedSourcesShareOneDeviceAndBadElementsAreReported) {
    Rig rig;
    LogCapture capture;
    // False because two of the five elements lack a usable id: one has none, one has a number. The
    // others are still applied, so false does not mean that the model is unchanged.
    EXPECT_FALSE(rig.inputs.updateInputDevices(
        inputs(R"({"mediaSourceId": "roll_7", "status": "ok"}, {"status": "ok"}, {"mediaSourceId": 3},
                  {"mediaSourceId": "tray_3", "status": "error"}, {"mediaSourceId": "manual", "status": "ok"})")));
    EXPECT_EQ(capture.count(
                  core(kPrinter, kPrefix + "updateRlxInputDevice: No media source id for RLX input device!")),
              2u);
    const auto devices = rig.devices();
    // Five elements make two devices: roll_7 creates the shared one, tray_3 reuses it, manual gets
    // its own, and the two bad elements create none.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->getIdForUI().value, 0);
    EXPECT_EQ(devices[0]->getIdForPrn(), "Unknown By TLH");
    EXPECT_EQ(rig.status(0).value, 9);  // tray_3 updated the device of roll_7
    EXPECT_EQ(devices[1]->getIdForPrn(), "ManualSheet");
}

TEST(RlxInputDevicesRetrievalTest, DocumentsWithoutAnInputsArrayChangeNothing) {
    struct Case {
        const char* body;
        const char* line;
    };
    // Two different reports: text that does not parse, and valid JSON whose "inputs" is not an
    // array or whose root is not an object.
    const std::vector<Case> cases = {
        {"", "updateInputDevices: Error parsing the media configuration JSON."},
        {R"({"inputs": [)", "updateInputDevices: Error parsing the media configuration JSON."},
        {R"({"inputs": {"mediaSourceId": "roll_1"}})", "updateInputDevices: Input devices array not found!"},
        {"[]", "updateInputDevices: Input devices array not found!"},
    };
    for (const Case& c : cases) {
        Rig rig;
        LogCapture capture;
        EXPECT_FALSE(rig.inputs.updateInputDevices(c.body)) << c.body;
        EXPECT_EQ(capture.count(core(kPrinter, kPrefix + c.line)), 1u) << c.body;
        EXPECT_TRUE(rig.devices().empty());
    }
    Rig rig;
    // Without a device to write to, the parse returns false and does not dereference the null
    // pointer.
    EXPECT_FALSE(rig.inputs.parseInputDeviceSnapshot(nullptr, *rlxtest::json("{}")));
}

}  // namespace
