// Shared pieces of the MediaSystem reader tests of both generations: counts
// of log lines, the document parts both schemas spell alike, and a fixture
// with a real printer model behind the retrieval's setters and look-ups of
// what a reader wrote.
#ifndef ZVTL_TESTS_WS_MEDIAREADERTESTSUPPORT_H
#define ZVTL_TESTS_WS_MEDIAREADERTESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/root/Printer.h"
#include "support/LogCapture.h"
#include "support/RecordingMediaSubscriber.h"

inline constexpr char kPrinter[] = "127.0.0.1";

// ---- log lines ----

// Echo lines ("(WARNING)", "(ERROR  )") repeat a line; they are not counted.
inline bool isEcho(const std::string& line) {
    return line.find("(WARNING)") != std::string::npos || line.find("(ERROR  )") != std::string::npos;
}

inline size_t linesWithText(const std::vector<std::string>& lines, const std::string& fragment) {
    size_t n = 0;
    for (const std::string& line : lines) {
        n += !isEcho(line) && line.find(fragment) != std::string::npos;
    }
    return n;
}

inline size_t assertionsIn(const std::vector<std::string>& lines, const std::string& message) {
    size_t n = 0;
    for (const std::string& line : lines) {
        n += !isEcho(line) && line.find("TLAssert, ASSERTION FAILED: ") != std::string::npos &&
             line.find(message) != std::string::npos;
    }
    return n;
}

inline size_t recordsIn(const std::vector<std::string>& lines, const std::string& message) {
    size_t n = 0;
    for (const std::string& line : lines) {
        n += line.find("(ASSERT) ") != std::string::npos && line.find(message) != std::string::npos;
    }
    return n;
}

// ---- document parts ----

inline std::string dimension(const std::string& name, const std::string& value, const std::string& unit) {
    return "<" + name + "><Value>" + value + "</Value><Unit>" + unit + "</Unit></" + name + ">";
}

inline std::string flags(const std::vector<std::string>& values) {
    std::string out = "<Status>";
    for (const std::string& v : values) {
        out += "<StatusFlag>" + v + "</StatusFlag>";
    }
    return out + "</Status>";
}

inline std::string medium(const std::string& type, const std::string& metres) {
    return "<LoadedMedia>" + dimension("Width", "914", "mm") + dimension("RemainingLength", metres, "m") +
           "<MediaTypeID>" + type + "</MediaTypeID></LoadedMedia>";
}

inline const std::string kAttributes =
    "<Attributes><WidthLimits>" + dimension("Min", "279", "mm") + dimension("Max", "1118", "mm") +
    "</WidthLimits><Margins>" + dimension("Top", "5", "mm") + dimension("Bottom", "5", "mm") +
    dimension("Left", "3", "mm") + dimension("Right", "3", "mm") + "</Margins></Attributes>";

// The media type ids of a restricted-media collection.
inline std::string media(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += "<MediaTypeID>" + name + "</MediaTypeID>";
    }
    return out;
}

// ---- the fixture ----

class MediaReaderTest : public ::testing::Test {
protected:
    using InputId = IMediaSystemTypes::InputId;
    using OutputId = IMediaSystemTypes::OutputId;

    // Parses document and runs the generation's reader on it; -1 when the
    // document is not the generation's MediaSystem.
    virtual int read(const std::string& document) = 0;
    // read under a log capture; the lines delivered.
    std::vector<std::string> readLogged(const std::string& document, int* result = nullptr) {
        LogCapture capture;
        const int r = read(document);
        if (result != nullptr) {
            *result = r;
        }
        LogCapture::flushPending();
        return capture.texts();
    }
    // readLogged; subscriber hears of a change, and the log tells an output
    // device's change, notifications times.
    std::vector<std::string> readNotifying(RecordingMediaSubscriber& subscriber, const std::string& document,
                                           size_t notifications, const char* what) {
        const size_t before = subscriber.calls();
        std::vector<std::string> lines = readLogged(document);
        EXPECT_EQ(subscriber.calls() - before, notifications) << what;
        EXPECT_EQ(linesWithText(lines, std::string("Output device changed! (printer ") + kPrinter + ")"),
                  notifications)
            << what;
        return lines;
    }
    // One document of a sequence and how often it notifies.
    struct NotificationStep {
        const char* what;
        std::string document;
        size_t notifications;
    };
    void readNotifying(RecordingMediaSubscriber& subscriber, const std::vector<NotificationStep>& steps) {
        for (const NotificationStep& step : steps) {
            readNotifying(subscriber, step.document, step.notifications, step.what);
        }
    }
    // readNotifying with a subscriber on the output device id, which must
    // exist.
    void readNotifying(OutputId id, const std::vector<NotificationStep>& steps) {
        Tolvane::OutputDeviceImpl* device = output(id);
        ASSERT_NE(device, nullptr);
        RecordingMediaSubscriber subscriber;
        device->subscribe(&subscriber, Distance());
        readNotifying(subscriber, steps);
        device->unsubscribe(&subscriber);
    }
    // A roll's status flags and media collection, the status stored for it
    // and how often a medium is asserted missing.
    struct MissingMediaCase {
        const char* what;
        std::vector<std::string> status;
        std::string media;
        uint64_t storedBits;
        size_t assertions;
    };
    // Reads each case's roll, the n-th (from 1) as RollN in a document
    // document(n, case) of its own.
    void expectMissingMedia(const std::vector<MissingMediaCase>& cases,
                            const std::function<std::string(int, const MissingMediaCase&)>& document) {
        int id = 1;
        for (const MissingMediaCase& c : cases) {
            const std::vector<std::string> lines = readLogged(document(id, c));
            EXPECT_EQ(statusOf(static_cast<InputId>(IMediaSystemTypes::InputIdRoll1 + id - 1)).bits,
                      c.storedBits)
                << c.what;
            EXPECT_EQ(assertionsIn(lines, "Error: no loaded media provided for non empty input device!"),
                      c.assertions)
                << c.what;
            ++id;
        }
    }
    // The statuses of the outbin snapshots an output device's snapshot
    // holds; the references are given back.
    static std::vector<OutbinStatusSet> outbinStatuses(IMediaSystemStatus::IOutputDeviceSnapshot* snapshot) {
        std::vector<IMediaSystemStatus::IOutbinSnapshot*> held;
        snapshot->getOutbinSnapshots(held);
        std::vector<OutbinStatusSet> statuses;
        PropertyMap unused;
        for (IMediaSystemStatus::IOutbinSnapshot* s : held) {
            statuses.push_back(s->getStatus(unused));
            s->getOutbin()->deleteSnapshot(s);
        }
        return statuses;
    }
    struct soap* soap() {
        return retrieval_.session().getTreeContext();
    }

    Tolvane::InputDeviceImpl* input(InputId id) { return printer_.getInputDevice({true, id}); }
    InputDeviceStatusSet statusOf(InputId id) {
        IMediaSystemStatus::IInputDeviceSnapshot* snapshot = input(id)->getSnapshot();
        PropertyMap unused;
        const InputDeviceStatusSet status = snapshot->getStatus(unused);
        input(id)->deleteSnapshot(snapshot);
        return status;
    }
    struct Media {
        std::string medium;
        Length width;
        Length length;
        Length thickness;
    };
    Media mediaOf(InputId id) {
        IMediaSystemStatus::IInputDeviceSnapshot* snapshot = input(id)->getSnapshot();
        IMediaSystemStatus::IMediaSupplySnapshot* supply = snapshot->getMediaSupplySnapshot();
        Media out{supply->getMedium(), supply->getWidth(), supply->getLength(), supply->getThickness()};
        snapshot->deleteMediaSupplySnapshot(supply);
        input(id)->deleteSnapshot(snapshot);
        return out;
    }

    Tolvane::OutputDeviceImpl* output(OutputId id) { return printer_.getOutputDevice({true, id}); }

    // What a reader wrote into one outbin's working parameters.
    struct OutbinWorking {
        IMediaSystemTypes::OutbinId bin;
        bool facingUp;
        double widestMicrons;  // the paper-width limits' maximum
        int32_t sheets;
    };
    // Expects each outbin of the device as its row says, with the width
    // limits' minimum of 210 mm.
    void expectOutbinWorking(OutputId id, const std::vector<OutbinWorking>& rows) {
        Tolvane::OutputDeviceImpl* device = output(id);
        ASSERT_NE(device, nullptr);
        for (const OutbinWorking& row : rows) {
            Tolvane::OutbinImpl* bin = device->getOutbin({true, row.bin});
            ASSERT_NE(bin, nullptr) << row.bin;
            IMediaSystemStatus::IOutbin::IWorkingParameters* parameters = bin->getWorkingParameters();
            EXPECT_EQ(parameters->getCollectsFacingUp(), row.facingUp) << row.bin;
            EXPECT_EQ(parameters->getCapacityInSheets(), row.sheets) << row.bin;
            Length max, min;
            EXPECT_TRUE(parameters->getPaperWidthLimits(max, min)) << row.bin;
            EXPECT_EQ(max, Length(25400.0, row.widestMicrons)) << row.bin;
            EXPECT_EQ(min, Length(25400.0, 210000.0)) << row.bin;
        }
    }

    // One output device of a document: its element name, its IdForUI text
    // (its IdForPrinting is "O-" and the text) and what the model makes of
    // them.
    struct OutputEntry {
        const char* tag;
        const char* id;
        OutputId outputId;
        IMediaSystemTypes::OutputDeviceType type;
    };

    // Reads documents whose output devices mix the kinds (device writes one,
    // withOutputs the document) and expects every device created with the
    // type of its element and created and logged in document order. No id
    // is a prefix of another, and each occurs in one document only, so each
    // document creates all of its devices.
    void expectOutputDevicesInDocumentOrder(
        const std::function<std::string(const OutputEntry&)>& device,
        const std::function<std::string(const std::string&)>& withOutputs) {
        using T = IMediaSystemTypes::OutputDeviceType;
        const std::vector<std::vector<OutputEntry>> documents = {
            {{"Stacker", "Stacker3", IMediaSystemTypes::OutputIdStacker3, T::OutputDeviceTypeStacker},
             {"Basket", "Basket", IMediaSystemTypes::OutputIdBasket, T::OutputDeviceTypeBin}},
            {{"Folder", "Folder2", IMediaSystemTypes::OutputIdFolder2, T::OutputDeviceTypeFolder},
             {"TakeUpReel", "TUR", IMediaSystemTypes::OutputIdTUR, T::OutputDeviceTypeTakeUpReel},
             {"Stacker", "Stacker4", IMediaSystemTypes::OutputIdStacker4, T::OutputDeviceTypeStacker}},
            {{"GenericAccessory", "GenericAccessory", IMediaSystemTypes::OutputIdGenericAccessory,
              T::OutputDeviceTypeGenericAccessory},
             {"Folder", "Folder3", IMediaSystemTypes::OutputIdFolder3, T::OutputDeviceTypeFolder},
             {"Basket", "Default", IMediaSystemTypes::OutputIdDefault, T::OutputDeviceTypeBin},
             {"Stacker", "StackerAccessory", IMediaSystemTypes::OutputIdStackerAccessory,
              T::OutputDeviceTypeStacker}},
        };
        for (const std::vector<OutputEntry>& entries : documents) {
            std::string devices;
            for (const OutputEntry& entry : entries) {
                devices += device(entry);
            }
            const std::vector<std::string> lines = readLogged(withOutputs(devices));
            size_t previous = 0;
            for (size_t i = 0; i < entries.size(); ++i) {
                const OutputEntry& entry = entries[i];
                Tolvane::OutputDeviceImpl* created = output(entry.outputId);
                ASSERT_NE(created, nullptr) << entry.id;
                EXPECT_EQ(created->getType().value, entry.type) << entry.id;
                size_t first = 0;
                while (first < lines.size() &&
                       lines[first].find(std::string("O-") + entry.id) == std::string::npos) {
                    ++first;
                }
                ASSERT_LT(first, lines.size()) << entry.id << " is not logged";
                if (i > 0) {
                    EXPECT_LT(previous, first) << entries[i - 1].id << " before " << entry.id;
                }
                previous = first;
            }
        }
    }
    FolderProperties propertiesOf(OutputId id) {
        FolderProperties properties;
        output(id)->getFolderProperties(properties);
        return properties;
    }
    int32_t tabsOf(OutputId id) {
        IMediaSystemStatus::IOutputDeviceSnapshot* snapshot = output(id)->getSnapshot();
        const int32_t tabs = snapshot->getRemainingTabs();
        output(id)->deleteSnapshot(snapshot);
        return tabs;
    }

    WebServiceHost::qmowsRetrieval retrieval_{kPrinter, 2000000, 8080, false};
    Tolvane::Printer printer_{kPrinter, &retrieval_, retrieval_.getGetters()};
};

#endif
