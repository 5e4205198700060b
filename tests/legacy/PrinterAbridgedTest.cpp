// The abridged printer model with a recording back-end and subscriber.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/PrinterAbridged.h"
#include "tests/legacy/AbridgedTestSupport.h"

namespace {

using namespace legacy_test;
using Tolvane::InputDeviceAbridgedImpl;
using Tolvane::PrinterAbridged;

// Joins one printer to a recording back-end and a recording subscriber. The subscription is made
// in the constructor, after the printer has been built, so calls from the printer's own
// construction reach the back-end record alone.
class PrinterAbridgedTest : public ::testing::Test {
protected:
    PrinterAbridgedTest() : printer_("192.0.2.7", &updater_) {
        printer_.subscriberList().subscribe(&subscriber_, Distance());
    }

    // One polling pass: begin, the changes, end; returns the callbacks it made.
    template <class F>
    std::vector<RecordingSubscriber::Call> pass(F changes) {
        // Cleared first, so that the result holds the callbacks of this pass and none from an
        // earlier one.
        subscriber_.calls.clear();
        printer_.beginUpdate();
        changes();
        printer_.endUpdate();
        return subscriber_.calls;
    }

    // The three texts are fixed, so two calls can differ in model and width alone. The width goes
    // in by pointer to an object that lives until the call returns.
    void identify(const char* model, const Length& width) {
        printer_.setIdentification(model, "t1", "t2", "t3", &width);
    }

    // Declared before printer_, because members are built in this order and the printer's
    // constructor already calls the back-end.
    RecordingUpdater updater_;
    PrinterAbridged printer_;
    RecordingSubscriber subscriber_;
};

TEST_F(PrinterAbridgedTest, HandsItsSettersToTheBackEnd) {
    // Constructing the printer is enough to make these calls. The order matters: initialUpdate
    // comes last, when the back-end already holds all the setters it may need.
    EXPECT_EQ(updater_.calls,
              (std::vector<std::string>{"identification", "input", "status", "events", "initialUpdate"}));
    EXPECT_NE(updater_.identification, nullptr);
    EXPECT_NE(updater_.input, nullptr);
    EXPECT_NE(updater_.status, nullptr);
    EXPECT_NE(updater_.events, nullptr);
    // Before any reading the status is "nothing read", and it counts as valid.
    EXPECT_EQ(printer_.getMostRelevantStatus().value, AbridgedPrinterStatusNothingRead);
    EXPECT_TRUE(printer_.getMostRelevantStatus().valid);
}

// Each row sets a starting status, offers one reading in a pass, and checks the value kept and
// whether the subscriber heard of it. For example, from 2 a certain 0 gives 0 and a callback,
// while from 0 a 2 with uncertain bit 1 leaves 0 and stays silent.
TEST_F(PrinterAbridgedTest, MostRelevantStatusRule) {
    struct Row {
        int before;  // -1: the initial 4
        bool valid;
        int status;
        uint32_t uncertain;
        int after;
        bool notified;
    } rows[] = {
        {2, true, 0, 0, 0, true},
        // An uncertain reading never overrides a certain one...
        {0, true, 2, 1, 0, false},
        {1, true, 2, 1, 1, false},
        {2, true, 2, 1, 2, false},
        {0, true, 2, 2, 0, false},  // either low bit counts
        // ...but replaces no answer and nothing read yet.
        {3, true, 2, 1, 2, true},
        {-1, true, 2, 1, 2, true},
        {0, true, 2, 4, 2, true},  // bit 2 alone is not uncertain
        {1, false, 1, 0, 1, false},
    };
    for (const Row& row : rows) {
        // A printer of its own for each row, since the rule depends on the status held before and
        // a row must not inherit one.
        RecordingUpdater updater;
        PrinterAbridged printer("192.0.2.8", &updater);
        RecordingSubscriber subscriber;
        printer.subscriberList().subscribe(&subscriber, Distance());
        // The starting status is set outside a pass and so causes no callback. The calls counted
        // below come from the one reading under test.
        if (row.before >= 0) {
            printer.setMostRelevantStatus(true, row.before, 0);
        }
        printer.beginUpdate();
        printer.setMostRelevantStatus(row.valid, row.status, row.uncertain);
        printer.endUpdate();
        const OptionalEnum<AbridgedPrinterStatus> status = printer.getMostRelevantStatus();
        EXPECT_EQ(status.value, row.after) << row.before << " -> " << row.status;
        // Only the value is compared: an unchanged value keeps its valid flag.
        EXPECT_TRUE(status.valid);
        if (row.notified) {
            // With the status as the one change, the specific callback is made and not the
            // combined one.
            ASSERT_EQ(subscriber.calls.size(), 1u);
            EXPECT_EQ(subscriber.calls[0].kind, "status");
            EXPECT_EQ(subscriber.calls[0].status, row.after);
        } else {
            EXPECT_TRUE(subscriber.calls.empty()) << row.before << " -> " << row.status;
        }
    }
}

TEST_F(PrinterAbridgedTest, IdentificationWidthInOtherUnits) {
    // A zero width equals the initial {0, 0}: the snapshot's width stays unknown.
    auto calls = pass([&] { identify("Neva", Length(25400.0, 0.0)); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "identification");
    EXPECT_EQ(calls[0].model, "Neva");
    EXPECT_FALSE(calls[0].widthValid);
    // Filled with ones beforehand, so that the zero read back proves the getter wrote to it. The
    // getter reports a width although the snapshot handed to the subscriber marks it unknown.
    Length width(1.0, 1.0);
    EXPECT_TRUE(printer_.getMachineWidth(width));
    EXPECT_EQ(width.value, 0.0);

    // The same model again, so the width alone causes this callback. The first number is the units
    // per inch, and 0 stands for microns.
    calls = pass([&] { identify("Neva", Length(0.0, 914400.0)); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].widthValid);
    // 36 inches in 1/25400 inch are the same 914400 microns.
    EXPECT_TRUE(pass([&] { identify("Neva", Length(25400.0, 914400.0)); }).empty());
    EXPECT_EQ(printer_.getModelName(), "Neva");
    EXPECT_EQ(printer_.getIdentificationText3(), "t3");
}

TEST_F(PrinterAbridgedTest, OneCallbackPerPass) {
    // Two kinds of change in one pass are gathered into a single combined callback at its end, not
    // sent as one callback each.
    auto calls = pass([&] {
        identify("Neva", Length(25400.0, 914400.0));
        printer_.setMostRelevantStatus(true, 0, 0);
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "all");
    // 5 is 1 + 4, one bit for each of the two kinds that changed; the devices did not.
    EXPECT_EQ(calls[0].mask, 5u);
    EXPECT_EQ(calls[0].status, 0);
    EXPECT_EQ(calls[0].model, "Neva");

    // The same values a second time: a pass notifies on a difference, not on a setter being
    // called.
    EXPECT_TRUE(pass([&] {
                    identify("Neva", Length(25400.0, 914400.0));
                    printer_.setMostRelevantStatus(true, 0, 0);
                }).empty());

    // Changes outside a pass notify nobody.
    subscriber_.calls.clear();
    // The value is still stored, so the next pass starts from 1.
    printer_.setMostRelevantStatus(true, 1, 0);
    EXPECT_TRUE(subscriber_.calls.empty());

    // Without subscribers a changing pass is silent as well.
    printer_.subscriberList().unsubscribe(&subscriber_);
    // Going from 1 to 2 is a real change that would be reported to a subscriber, so the silence
    // comes from the empty list.
    EXPECT_TRUE(pass([&] { printer_.setMostRelevantStatus(true, 2, 0); }).empty());
}

TEST_F(PrinterAbridgedTest, InputDevices) {
    std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*> out;
    // A null array with count 0 is accepted, and as there were no devices before, nothing has
    // changed.
    EXPECT_TRUE(pass([&] { printer_.setInputDevices(nullptr, 0); }).empty());
    printer_.getInputDevicesAbridged(out);
    EXPECT_TRUE(out.empty());

    // The first update notifies even for devices equal to default ones.
    std::vector<InputDeviceAbridgedImpl> three(3);
    auto calls = pass([&] { printer_.setInputDevices(three.data(), 3); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "devices");
    EXPECT_EQ(calls[0].devices, 3u);

    // The count stays at three, so it is the differing texts that cause the callback.
    three = {device("r1", "paper"), device("r2", "film"), device("t1", "sheet")};
    EXPECT_EQ(pass([&] { printer_.setInputDevices(three.data(), 3); }).size(), 1u);

    // Type and input id alone are neither compared nor copied.
    three[1].setType({true, IMediaSystemStatusAbridged::InputDeviceAbridgedTray});
    three[2].setInputId({true, IMediaSystemTypes::InputIdTray1});
    EXPECT_TRUE(pass([&] { printer_.setInputDevices(three.data(), 3); }).empty());
    printer_.getInputDevicesAbridged(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1]->getType().value, IMediaSystemStatusAbridged::InputDeviceAbridgedRoll);
    EXPECT_EQ(out[2]->getInputId().value, IMediaSystemTypes::InputIdRoll);
    // Copies the pointers, not the devices, because out is refilled below while these must go on
    // pointing into the old array.
    const std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*> earlier = out;

    // Another count replaces the array and notifies; pointers taken before
    // still read the values they had.
    std::vector<InputDeviceAbridgedImpl> five = {device("r1", "paper"), device("r2", "film"),
                                                 device("r3", "vinyl"), device("t1", "sheet"),
                                                 device("m1", "")};
    calls = pass([&] { printer_.setInputDevices(five.data(), 5); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].devices, 5u);
    printer_.getInputDevicesAbridged(out);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[2]->getMediaName(), "vinyl");
    // Index 2 now differs between the arrays: "vinyl" in the new one, "sheet" in the old one. A
    // client may therefore hold a pointer across an update, but it then reads old values.
    EXPECT_EQ(earlier[2]->getMediaName(), "sheet");
    EXPECT_EQ(earlier[0]->getIdentifier(), "r1");

    // Shrinking from five to two replaces the array as well. out was not refilled, so its fifth
    // pointer belongs to the array of five and still reads "m1".
    calls = pass([&] { printer_.setInputDevices(five.data(), 2); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].devices, 2u);
    EXPECT_EQ(out[4]->getIdentifier(), "m1");
}

}  // namespace
