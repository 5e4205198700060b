// Client reads while the back-end writes: every getter, including those of
// device pointers taken before the device array was replaced.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "legacy/PrinterAbridged.h"
#include "tests/legacy/AbridgedTestSupport.h"

namespace {

using namespace legacy_test;

// Adds the size or value from each getter to sink, so every read has a use. The caller passes a
// sink of its own, which keeps this sum out of the threads' shared state.
void readEverything(Tolvane::PrinterAbridged& printer,
                    const std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*>& earlier,
                    size_t& sink) {
    sink += printer.getModelName().size() + printer.getIdentificationText1().size() +
            printer.getIdentificationText2().size() + printer.getIdentificationText3().size();
    Length width;
    sink += printer.getMachineWidth(width) ? 1 : 0;
    sink += static_cast<size_t>(printer.getMostRelevantStatus().value);
    std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*> devices;
    printer.getInputDevicesAbridged(devices);
    // The earlier pointers are read in the same loop as the fresh ones, so each round also reads
    // devices of an array that may have been replaced since.
    devices.insert(devices.end(), earlier.begin(), earlier.end());
    for (IMediaSystemStatusAbridged::IInputDeviceAbridged* d : devices) {
        sink += d->getIdentifier().size() + d->getMediaName().size() + d->getStatus() +
                static_cast<size_t>(d->getType().value + d->getInputId().value) +
                static_cast<size_t>(d->getMediaWidth().value + d->getMediaHeight().value);
    }
}

// Reads what it is handed, on the updater thread, while clients read too.
class ReadingSubscriber : public RecordingSubscriber {
public:
    // A pass that changes more than one kind of data ends in this combined callback. It runs on
    // the updater thread.
    void onPrinterAbridgedChange(uint32_t, IIdentificationAbridged* identification,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>& devices,
                                 const OptionalEnum<AbridgedPrinterStatus>&) override {
        sink += identification->getModelName().size();
        for (auto* d : devices) {
            sink += d->getMediaName().size();
        }
    }
    // A plain counter is enough: the callback writes it on the updater thread, and the test reads
    // it after joining that thread.
    size_t sink = 0;
};

TEST(PrinterAbridgedConcurrencyTest, ReadersDuringUpdates) {
    RecordingUpdater updater;
    Tolvane::PrinterAbridged printer("192.0.2.9", &updater);
    ReadingSubscriber subscriber;
    printer.subscriberList().subscribe(&subscriber, Distance());
    std::vector<Tolvane::InputDeviceAbridgedImpl> first = {device("a", "x"), device("b", "y"),
                                                           device("c", "z")};
    // Set outside a pass, so that three pointers exist before the updater starts.
    printer.setInputDevices(first.data(), 3);
    std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*> earlier;
    printer.getInputDevicesAbridged(earlier);

    std::atomic<bool> done{false};
    std::thread updaterThread([&] {
        for (int i = 0; i < 400; ++i) {
            const std::string text = "model " + std::to_string(i);
            std::vector<Tolvane::InputDeviceAbridgedImpl> devices;
            // Even rounds have three devices and odd ones five. Round 0 keeps the count of three,
            // and from round 1 on every round changes it and so replaces the array the clients are
            // reading.
            for (int n = 0; n < (i % 2 == 0 ? 3 : 5); ++n) {
                devices.push_back(device("input " + std::to_string(n), "media " + std::to_string(i)));
            }
            const Length width(25400.0, 1000.0 * (i % 7));
            printer.beginUpdate();
            printer.setIdentification(text.c_str(), text.c_str(), "t2", text.c_str(), &width);
            // Odd rounds are uncertain and leave the certain status of the round before: round 2
            // sets 2, round 3 offers 0 and 2 stays.
            printer.setMostRelevantStatus(true, i % 3, static_cast<uint32_t>(i % 2));
            printer.setInputDevices(devices.data(), static_cast<int32_t>(devices.size()));
            printer.endUpdate();
        }
        // Ends the clients' loops. It is set after the last pass, so they read during all 400
        // rounds.
        done = true;
    });
    std::vector<std::thread> clients;
    std::vector<size_t> sinks(2, 0);
    for (size_t c = 0; c < 2; ++c) {
        // c is captured by value because the loop goes on changing it while the thread runs. The
        // rest is captured by reference and outlives the threads, which are joined below.
        clients.emplace_back([&, c] {
            while (!done) {
                readEverything(printer, earlier, sinks[c]);
            }
        });
    }
    updaterThread.join();
    for (std::thread& t : clients) {
        t.join();
    }
    std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*> last;
    printer.getInputDevicesAbridged(last);
    // Round 399 is odd, so the last array has five devices, and their media name and the model
    // carry 399.
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[0]->getMediaName(), "media 399");
    EXPECT_EQ(printer.getModelName(), "model 399");
    EXPECT_GT(subscriber.sink, 0u);
}

}  // namespace
