// The second-generation MediaSystem reader on small documents, with a real
// printer model behind the setters: overall state and cutter setting,
// drawers and their input devices (creation, change detection, notification,
// the missing-media rule), the text conversions it uses, and the entry point
// against the fake printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/schema/WsSeverityConversion.h"
#include "WS/transport/SoapBindings.h"
#include "printer/core/ListCap.h"
#include "printer/media/CuttingDeviceImpl.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/root/Printer.h"
#include "soap20H.h"
#include "support/CountingLogSink.h"
#include "support/LogCapture.h"
#include "support/RecordingMediaSubscriber.h"
#include "ws/support/MediaReaderTestSupport.h"
#include "ws/support/UnreadableField.h"
#include "ws/support/WsTestSupport.h"

namespace {

using WebServiceHost::qmowsRetrieval;
using InputId = IMediaSystemTypes::InputId;

// ---- document builders ----

// An input device entry of kind tag (Roll, Sheet, Multi-sheet-tray, ...).
std::string device(const std::string& tag, const std::string& id, const std::vector<std::string>& status,
                   const std::string& media) {
    // The printing id is the UI id with "P-" in front, so a test can tell which of the two the
    // reader stored: Roll1 must come back from getIdForPrn as "P-Roll1". The media text goes in as
    // given, so an empty string leaves the LoadedMediaCollection element out altogether, which the
    // reader treats differently from an empty collection.
    return "<" + tag + "><IdForPrinting>P-" + id + "</IdForPrinting><IdForUI>" + id + "</IdForUI>" +
           flags(status) +
           "<UserReportedStatus>Ok</UserReportedStatus><InstallationType>BuiltIn</InstallationType>" +
           kAttributes + "<CompatibleOutputTypes><OutputType>bin</OutputType></CompatibleOutputTypes>" +
           media + "</" + tag + ">";
}

// A ready roll with one Bond medium. The length is in metres and is stored in microns: the default
// "45" comes back as Length(25400.0, 45000000.0), and tests pass "44" when they want just this one
// value to differ from an earlier read.
std::string roll(const std::string& id, const std::string& metres = "45") {
    return device("Roll", id, {"ready"},
                  "<LoadedMediaCollection>" + medium("Bond", metres) + "</LoadedMediaCollection>");
}

// One number serves as Id, Position and, behind a "D", as the name, so drawer 2 is logged as
// "Drawer D2". The extension text lands after the devices but still inside the
// InputDeviceCollection, which lets a test place an unfamiliar element such as <ext/> and further
// device kinds there.
std::string drawer(int id, const std::vector<std::string>& status, const std::string& devices,
                   const std::string& extension = "") {
    return "<Drawer><Id>" + std::to_string(id) + "</Id><Position>" + std::to_string(id) +
           "</Position><Name>D" + std::to_string(id) + "</Name>" + flags(status) + "<InputDeviceCollection>" +
           devices + extension + "</InputDeviceCollection></Drawer>";
}

// The default settings element is present but empty, which leaves the cutter flag as it was and
// avoids the log line for missing settings. The flag is the text of the global status; it decides
// whether the reader goes on to the drawers at all.
std::string mediaSystem(const std::string& drawers, const std::string& flag = "ready",
                        const std::string& settings = "<Settings/>") {
    return "<MediaSystem>" + settings + "<GlobalStatus><StatusFlag>" + flag + "</StatusFlag></GlobalStatus>" +
           "<DrawerCollection>" + drawers + "</DrawerCollection></MediaSystem>";
}

// Binds the shared media tests to the second generation by overriding how a document is read. The
// folder tests below derive from it and so read in the same way, into the same kind of printer
// model.
class MediaSystemReaderTest : public MediaReaderTest {
protected:
    // Parses the text into the fixture's soap context and hands the root to the reader, returning
    // the reader's own result. A document that cannot be parsed, or has another root, fails the
    // test and gives -1, which is none of the reader results expected in these tests (0 and 4), so
    // a broken test document is not mistaken for a reader outcome.
    int read(const std::string& document) override {
        int type = 0;
        void* root = SoapBindings::readRoot(soap(), 2, document.data(), document.size(), type);
        // The parser returns an untyped pointer together with a type number. The number has to be
        // checked before the cast below, since static_cast from void* performs no check of its
        // own.
        if (root == nullptr || type != SOAP_TYPE_soap20_qmows2ns__MediaSystem) {
            ADD_FAILURE() << "not read: " << document;
            return -1;
        }
        return retrieval_.updateMediaSystem_20(static_cast<soap20::qmows2ns__MediaSystem*>(root));
    }
};

// ---- conversions ----

TEST_F(MediaSystemReaderTest, SchemaTextsGiveTheirModelValuesAndOtherTextsTheDefaultSilently) {
    // The conversions differ in their argument (pointer or reference) and in their result (an enum
    // value or a bit set). Each lambda below flattens its result to int64_t, so that one table and
    // one loop serve them all, including bits as high as 27.
    struct Case {
        const char* what;
        std::string text;
        int64_t expected;
        std::function<int64_t(qmowsRetrieval&, const std::string&)> convert;
    };
    auto inputId = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getInputIdForUI(&t).value);
    };
    auto drawerBits = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getDrawerStatus(t).bits);
    };
    auto inputBits = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getInputDeviceStatus(t).bits);
    };
    auto system = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getMediaSystemStatus(&t).value);
    };
    auto installation = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getInstallationType(&t).value);
    };
    auto outputType = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getOutputDeviceType(t).value);
    };
    // The severity conversion is a free function and not a member of the retrieval, so it needs
    // the session's tree context and the printer name handed in.
    auto severity = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(
            WebServiceHost::getSeverityUserReportedStatus(r.session().getTreeContext(), t, kPrinter).value);
    };
    // An unlisted text falls back to 0 for plain values, except output types, where it gives -1
    // because 0 and up are in use. For the status sets it gives bit 0, that is 1, whereas the
    // first listed text gives no bits at all: "not-installed" is 0 but "half-open" is 1. Matching
    // is exact in case, and digits such as "3" are not taken as a position in the list.
    const Case cases[] = {
        {"input id", "Roll3", 5, inputId},
        {"input id, case differs", "roll3", 0, inputId},
        {"input id, last", "Rigid", 12, inputId},
        {"input id, decimal text of a listed position", "3", 0, inputId},
        {"input id, empty", "", 0, inputId},
        {"drawer, first value", "not-installed", 0, drawerBits},
        {"drawer", "jam-door-open", 1 << 4, drawerBits},
        {"drawer, unlisted", "half-open", 1, drawerBits},
        {"input status, first value", "not-initialized", 0, inputBits},
        {"input status, last", "cable-disconnected", int64_t(1) << 27, inputBits},
        {"input status, unlisted", "CableDisconnected", 1, inputBits},
        {"media system", "not-initialized", 1, system},
        {"media system, last", "error", 7, system},
        {"media system, unlisted", "busy", 0, system},
        {"installation", "ServiceInstallable", 3, installation},
        {"installation, unlisted", "builtin", 0, installation},
        {"output type", "genericAccessory", 4, outputType},
        {"output type, element name", "Basket", -1, outputType},
        {"severity", "Informative", 1, severity},
        {"severity, last", "Error", 3, severity},
        {"severity, decimal text", "1", 0, severity},
        {"severity, case differs", "warning", 0, severity},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(retrieval_, c.text), c.expected) << c.what << ": \"" << c.text << "\"";
    }
    const std::string nullText;
    EXPECT_EQ(retrieval_.getInputIdForUI(nullptr).value, 0);
    EXPECT_EQ(retrieval_.getMediaSystemStatus(nullptr).value, 0);
    // Pending log records are flushed before anything is counted, here and in the other tests.
    // Without it an expected count of 0 could hold merely because the record had not arrived yet.
    LogCapture::flushPending();
    EXPECT_EQ(capture.count("ASSERT"), 0u);
}

// A Length is a pair: units per inch first, then the value in those units. With 25400 units per
// inch the unit is the micron, so 2 mm becomes the value 2000. Inches are kept as inches: the
// folder limits test expects Length(1.0, 11.0) for 11 in.
TEST_F(MediaSystemReaderTest, LengthsFollowTheUnitAndAnUnlistedUnitGivesZeroMicrons) {
    soap20::qmows2ns__Dimension d;
    d.Value = "2";
    d.Unit = "mm";
    EXPECT_EQ(retrieval_.getLength(&d), Length(25400.0, 2000.0));
    // With an empty unit text both halves of the pair become zero. The value 2 is dropped and not
    // taken as microns, and a caller can recognise the result by its zero units per inch.
    d.Unit = "";
    const Length empty = retrieval_.getLength(&d);
    EXPECT_EQ(empty.unitsPerInch, 0.0);
    EXPECT_EQ(empty.value, 0.0);
    EXPECT_EQ(retrieval_.getLength(nullptr).value, 0.0);
}

// These calls pass enum numbers straight to the converters and so skip the text lookup. A text
// that is not listed falls back silently, but a number outside the enum asserts. Most numbers used
// are the first one past the list, for example 28 for the input device status, whose last text
// gives bit 27; two cases use -1 to cover the lower side.
TEST(MediaConversionTest, UnlistedCodesAssertOnceAndGiveTheFallback) {
    struct Case {
        const char* message;
        std::function<int64_t()> convert;
        int64_t fallback;
    };
    // The lambdas in the table hold this string by reference, so it has to live until the loop has
    // called them. It must also be a text that appears nowhere else in the log, because the loop
    // counts the lines that contain it in parentheses.
    const std::string printer = "printer-7";
    // The fallback depends on the target type. Where 0 is free to mean unknown it is used; where 0
    // is a real value, as for output device types and the folder enums, it is -1. Title block
    // positions need -2, because -1 already stands for the listed text "unknown". The status sets
    // fall back to bit 0, hence 1.
    const Case cases[] = {
        {"not valid status for drawer",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__DrawerStatusFlagValues(7), printer).bits);
         },
         1},
        {"not valid status for input device",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InputDeviceStatusFlagValues(28), printer)
                     .bits);
         },
         1},
        {"not valid type for installation",
         [&] {
             return int64_t(qmowsConverter::fromSchemaToTL(
                                soap20::qmows2ns__MediaSystemInstallationTypeValues(3), printer)
                                .value);
         },
         0},
        {"not valid id for UI for input device",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InputIdValues(-1), printer).value);
         },
         0},
        {"not valid status for media system",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__MediaSystemStatusFlagValues(7), printer)
                     .value);
         },
         0},
        {"not valid type for output device",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__OutputDeviceTypeValues(5), printer).value);
         },
         -1},
        {"not valid finishing unit type for folder",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__FolderFinishingUnitTypeValues(4), printer)
                     .value);
         },
         -1},
        {"not valid folding style config for folder",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__FoldingStyleConfigValues(3), printer)
                     .value);
         },
         -1},
        {"not valid title block position for folder",
         [&] {
             return int64_t(qmowsConverter::fromSchemaToTL(
                                soap20::qmows2ns__FoldingStyleTitleBlockPositionValues(5), printer)
                                .value);
         },
         -2},
        {"not valid Sef/Lef for folder",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__FoldingStyleSefLefValues(-1), printer)
                     .value);
         },
         -1},
        {"not valid face orientation for folder",
         [&] {
             return int64_t(
                 qmowsConverter::fromSchemaToTL(soap20::qmows2ns__OutputFaceUpDownValues(3), printer).value);
         },
         -1},
        {"not valid severity user reported status for inks",
         [&] {
             return int64_t(WebServiceHost::fromSchemaToTL(
                                soap20::qmows2ns__SeverityUserReportedStatusValues(3), printer)
                                .value);
         },
         0},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the messages of the earlier conversions out of the
        // counts.
        LogCapture capture;
        EXPECT_EQ(c.convert(), c.fallback) << c.message;
        LogCapture::flushPending();
        const std::vector<std::string> lines = capture.texts();
        // One failed conversion leaves two lines, an assertion and an ordinary log record. Both
        // carry the message and the printer name, which is why the name is expected twice while
        // each kind is expected once.
        EXPECT_EQ(assertionsIn(lines, c.message), 1u) << c.message;
        EXPECT_EQ(recordsIn(lines, c.message), 1u) << c.message;
        EXPECT_EQ(linesWithText(lines, "(" + printer + ")"), 2u) << c.message;
    }
}

// This status is matched against the model's own texts, so the spelling has to be exact:
// "ComError" is known and "CommError" is not. An unlisted or empty text gives 0 with an error line
// but no assertion, and the result still counts as valid. Cutter modules differ in that last
// point, since there an unlisted text is stored as not valid.
TEST(MediaConversionTest, InputUserReportedStatusMatchesTheModelTextsAndLogsOtherTexts) {
    struct Case {
        const char* text;
        int32_t value;
        bool errorLine;
    };
    const Case cases[] = {
        {"LeverLifted", 1, false},      {"Ok", 17, false},
        {"ComError", 21, false},        {"Unhooked", 24, false},
        {"InvalidWidth", 0, true},      {"CommError", 0, true},
        {"CableDisconnected", 0, true}, {"", 0, true},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        const OptionalEnum<InputDeviceUserReportedStatus> status =
            qmowsConverter::getInputDeviceUserReportedStatus(c.text, "printer-7");
        LogCapture::flushPending();
        EXPECT_EQ(status.value, c.value) << c.text;
        EXPECT_TRUE(status.valid) << c.text;
        const std::vector<std::string> lines = capture.texts();
        EXPECT_EQ(linesWithText(lines, "Error: Invalid value for input device reported user status."),
                  c.errorLine ? 1u : 0u)
            << c.text;
        EXPECT_EQ(linesWithText(lines, "ASSERT"), 0u) << c.text;
    }
}

// ---- top level ----

TEST_F(MediaSystemReaderTest, AnUninitialisedMediaSystemStoresOnlyItsStatusAndAsksForAnotherRead) {
    // Starts at a value the reader does not return, so the check for 4 below can pass only if the
    // read really filled it in.
    int result = -1;
    const auto lines =
        readLogged(mediaSystem(drawer(1, {"installed"}, roll("Roll1")), "initializing"), &result);
    // With a global status of "initializing" the reader stores that status, warns and stops,
    // returning 4 in place of 0. The drawer in the document is complete and would be created
    // otherwise; its absence below shows that the stop comes before the drawers.
    EXPECT_EQ(result, 4);
    EXPECT_EQ(printer_.getMediaSystemStatus().value, MediaSystemStatusInitializing);
    EXPECT_EQ(linesWithText(lines, "Warning: media system not fully initialized!"), 1u);
    EXPECT_EQ(printer_.getDrawer(1), nullptr);

    // The same drawer under an unlisted global status. The text is stored as unknown, but it does
    // not hold the read back: the drawer is now created and the result is 0. An unrecognised
    // status is therefore not treated like "initializing".
    EXPECT_EQ(read(mediaSystem(drawer(1, {"installed"}, roll("Roll1")), "sleeping")), 0);
    EXPECT_EQ(printer_.getMediaSystemStatus().value, MediaSystemStatusUnknownByTLH);
    EXPECT_NE(printer_.getDrawer(1), nullptr);
}

TEST_F(MediaSystemReaderTest, ADocumentWithoutGlobalStatusAssertsWritesNothingAndCountsAsRead) {
    // Without a GlobalStatus the reader gives up before it applies anything. The document asks for
    // the cutter to be enabled and lists a drawer, and neither reaches the model. The result is
    // nevertheless 0, so a caller that looks at the result alone cannot tell this from a full
    // read; the assertion in the log is the sign.
    int result = -1;
    const auto lines = readLogged(
        "<MediaSystem><Settings><CutterEnabled>true</CutterEnabled></Settings>"
        "<DrawerCollection>" +
            drawer(1, {}, roll("Roll1")) + "</DrawerCollection></MediaSystem>",
        &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(assertionsIn(lines, "Error: WS didn't return a Media System object!"), 1u);
    EXPECT_EQ(printer_.getDrawer(1), nullptr);
    EXPECT_FALSE(printer_.isCutterEnabled());
    LogCapture capture;
    // A null root takes the same path as a root without global status: the same assertion text and
    // again a result of 0.
    EXPECT_EQ(retrieval_.updateMediaSystem_20(nullptr), 0);
    LogCapture::flushPending();
    EXPECT_EQ(assertionsIn(capture.texts(), "Error: WS didn't return a Media System object!"), 1u);
}

TEST_F(MediaSystemReaderTest, CutterFlagFollowsAPresentSettingAndStaysWhenItIsAbsent) {
    // The steps run on one printer and build on each other. The second has Settings without
    // CutterEnabled, and its expected "true" is what the first step left behind, so changing the
    // order would change what the table proves.
    const char* const steps[][2] = {
        {"<Settings><CutterEnabled>true</CutterEnabled></Settings>", "true"},
        {"<Settings/>", "true"},
        {"<Settings><CutterEnabled>false</CutterEnabled></Settings>", "false"},
    };
    for (const auto& step : steps) {
        read(mediaSystem("", "ready", step[0]));
        // The expected text is wrapped in a std::string so that the contents are compared. Two
        // plain character pointers would be compared by address.
        EXPECT_EQ(printer_.isCutterEnabled() ? "true" : "false", std::string(step[1])) << step[0];
    }
    // Here the Settings and the DrawerCollection elements are missing altogether, not merely
    // empty. Each absence costs one log line and the read still ends normally.
    const auto lines =
        readLogged("<MediaSystem><GlobalStatus><StatusFlag>ready</StatusFlag></GlobalStatus></MediaSystem>");
    EXPECT_EQ(linesWithText(lines, "Error: no global media system settings"), 1u);
    EXPECT_EQ(linesWithText(lines, "Warning: no drawer in printer set"), 1u);
}

// ---- drawers and input devices ----

TEST_F(MediaSystemReaderTest, ANewDrawerIsCreatedWithItsDevicesLoggedInsideItsBlockAndNothingNotified) {
    // Five elements sit in the drawer's collection: a loaded roll, a sheet that says it has no
    // media, an unfamiliar <ext/>, a tray that is not active and a Rigid-table. The reader makes
    // devices of the roll, the sheet and the tray, in document order, and passes over the two
    // elements whose tag it does not know.
    const auto lines = readLogged(mediaSystem(
        drawer(2, {"installed", "busy"}, roll("Roll1") + device("Sheet", "ManualSheet", {"no-media"}, ""),
               "<ext/>" + device("Multi-sheet-tray", "Tray1", {"not-active"}, "<LoadedMediaCollection/>") +
                   device("Rigid-table", "Rigid", {"ready"}, "<LoadedMediaCollection/>"))));
    Tolvane::DrawerImpl* model = printer_.getDrawer(2);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getName(), "D2");
    const std::vector<IMediaSystemStatus::IInputDevice*> devices = model->getInputDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0]->getType().value, IMediaSystemTypes::InputTypeRoll);
    EXPECT_EQ(devices[1]->getType().value, IMediaSystemTypes::InputTypeSheet);
    EXPECT_EQ(devices[2]->getType().value, IMediaSystemTypes::InputTypeMultiSheetTray);
    // The Rigid-table entry has a valid id, Rigid, which the id conversion knows. It is skipped
    // because of its tag, so no device is filed under that id.
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRigid), nullptr);
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll1)->getIdForPrn(), "P-Roll1");
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll1)->getInstallationType().value,
              IMediaSystemTypes::InstallationTypeBuiltIn);
    Length maxWidth, minWidth;
    input(IMediaSystemTypes::InputIdRoll1)->getPaperLimits(maxWidth, minWidth);
    // The paper limits come back in microns, 1118 mm as 1118000 and 279 mm as 279000. The getter
    // fills the maximum first and the minimum second; swapping the two arguments would still
    // compile.
    EXPECT_EQ(maxWidth, Length(25400.0, 1118000.0));
    EXPECT_EQ(minWidth, Length(25400.0, 279000.0));
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdRoll1).medium, "Bond");
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdRoll1).length, Length(25400.0, 45000000.0));

    // Device blocks, each closed, then the drawer's closing line last.
    std::vector<size_t> deviceOpen, closing;
    // Starts one past the last line. If the drawer's opening line is never found, the check that
    // the last closing line lies beyond it fails, so a missing line cannot slip through.
    size_t drawerOpen = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Device ") != std::string::npos && lines[i].find(" {") != std::string::npos) {
            deviceOpen.push_back(i);
        }
        if (lines[i].find("Drawer D2 {") != std::string::npos) {
            drawerOpen = i;
        }
        // Picks out lines that only close a block. They end in a brace and carry the input device
        // log tag; field lines are excluded by their tab and opening lines by their "{".
        if (lines[i].size() >= 1 && lines[i].back() == '}' &&
            lines[i].find("(InDev )") != std::string::npos && lines[i].find("\t") == std::string::npos &&
            lines[i].find("{") == std::string::npos) {
            closing.push_back(i);
        }
    }
    ASSERT_EQ(deviceOpen.size(), 3u);
    // Three devices and the drawer give four closing lines. The comparisons that follow fix the
    // order: the third closing line comes before "Drawer D2 {" and the fourth after it. The device
    // blocks are thus finished before the drawer prints its own heading, and the drawer's closing
    // line ends the output.
    ASSERT_EQ(closing.size(), 4u);
    EXPECT_LT(closing[2], drawerOpen);
    EXPECT_GT(closing[3], drawerOpen);
    EXPECT_EQ(linesWithText(lines, "changed! (printer "), 0u);
    // The not-active tray and the empty sheet need no medium.
    EXPECT_EQ(assertionsIn(lines, "Error: no loaded media provided for non empty input device!"), 0u);
}

TEST_F(MediaSystemReaderTest, AKnownDrawerNotifiesOnlyWhatChanged) {
    // The first read creates the drawer and both rolls. Subscribing is possible only after it,
    // because there is no model object to subscribe to before that, and creation itself notifies
    // nobody.
    const std::string first = mediaSystem(drawer(1, {"installed"}, roll("Roll1") + roll("Roll2")));
    read(first);
    RecordingMediaSubscriber drawerSubscriber, roll1Subscriber, roll2Subscriber;
    const Distance unit;
    printer_.getDrawer(1)->subscribe(&drawerSubscriber, unit);
    input(IMediaSystemTypes::InputIdRoll1)->subscribe(&roll1Subscriber, unit);
    input(IMediaSystemTypes::InputIdRoll2)->subscribe(&roll2Subscriber, unit);

    // Reading the identical document again must give neither a call nor a log line, which shows
    // that the reader compares the new values with the stored ones before it writes.
    std::vector<std::string> lines = readLogged(first);
    EXPECT_EQ(drawerSubscriber.calls() + roll1Subscriber.calls() + roll2Subscriber.calls(), 0u);
    EXPECT_EQ(linesWithText(lines, "changed! (printer "), 0u);

    // Two differences at once: Roll1 goes from 45 to 44 metres, and a Roll3 is added. The first
    // reaches the Roll1 subscriber alone. The second is ignored, because the set of devices in a
    // drawer is fixed when the drawer is created; the drawer still holds two devices afterwards.
    lines = readLogged(
        mediaSystem(drawer(1, {"installed"}, roll("Roll1", "44") + roll("Roll2") + roll("Roll3"))));
    EXPECT_EQ(roll1Subscriber.kinds(), std::vector<std::string>{"input"});
    EXPECT_EQ(roll2Subscriber.calls() + drawerSubscriber.calls(), 0u);
    EXPECT_EQ(linesWithText(lines, std::string("Input device changed! (printer ") + kPrinter + ")"), 1u);
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdRoll1).length, Length(25400.0, 44000000.0));
    // A roll that shows up later in a known drawer is not created.
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll3), nullptr);
    EXPECT_EQ(printer_.getDrawer(1)->getInputDevices().size(), 2u);

    // Adding "open" changes the drawer's own status and nothing in its rolls. The drawer is
    // notified once, and the Roll1 count stays at the 1 it had from the previous read, so a change
    // in a drawer is not passed down to its devices.
    lines = readLogged(mediaSystem(drawer(1, {"installed", "open"}, roll("Roll1", "44") + roll("Roll2"))));
    EXPECT_EQ(drawerSubscriber.kinds(), std::vector<std::string>{"drawer"});
    EXPECT_EQ(linesWithText(lines, std::string("Drawer changed! (printer ") + kPrinter + ")"), 1u);
    EXPECT_EQ(roll1Subscriber.calls(), 1u);

    // The subscribers are locals of this test while the printer belongs to the fixture and
    // outlives them. Leaving them registered would leave the model with pointers to destroyed
    // objects.
    printer_.getDrawer(1)->unsubscribe(&drawerSubscriber);
    input(IMediaSystemTypes::InputIdRoll1)->unsubscribe(&roll1Subscriber);
    input(IMediaSystemTypes::InputIdRoll2)->unsubscribe(&roll2Subscriber);
}

TEST_F(MediaSystemReaderTest, ADeviceWithoutMediumThatDoesNotSayItIsEmptyIsStoredAsInitializing) {
    // The bit positions are those of the input device status. The number 1 << 4 in the table is
    // the initializing bit, which replaces the reported bits when the rule applies.
    const uint64_t ready = 1 << 3, printing = 1 << 2, notActive = 1 << 6, noMedia = 1 << 1;
    // The rule applies when a device has no usable medium and reports neither "no-media" nor
    // "not-active". Ready and printing, bits 3 and 2, would be 12, but without a medium 16 is
    // stored in their place. "not-active" with "ready" keeps 64 + 8 = 72, and with a Bond medium
    // loaded the reported 12 is kept. An entry with an empty MediaTypeID counts as no medium.
    const std::vector<MissingMediaCase> cases = {
        {"ready and printing, empty collection",
         {"ready", "printing"},
         "<LoadedMediaCollection/>",
         1 << 4,
         1},
        {"ready, medium without type",
         {"ready"},
         "<LoadedMediaCollection><LoadedMedia><MediaTypeID></MediaTypeID></LoadedMedia></"
         "LoadedMediaCollection>",
         1 << 4,
         1},
        {"not active", {"not-active", "ready"}, "<LoadedMediaCollection/>", notActive | ready, 0},
        {"no media", {"no-media"}, "<LoadedMediaCollection/>", noMedia, 0},
        {"ready and printing with a medium",
         {"ready", "printing"},
         "<LoadedMediaCollection>" + medium("Bond", "3") + "</LoadedMediaCollection>",
         ready | printing,
         0},
    };
    // The number names both the drawer and the roll. Each case needs a drawer the model has not
    // met yet, since a known drawer creates no further devices.
    expectMissingMedia(cases, [](int id, const MissingMediaCase& c) {
        return mediaSystem(drawer(id, {}, device("Roll", "Roll" + std::to_string(id), c.status, c.media)));
    });
}

TEST_F(MediaSystemReaderTest, TheLastLoadedMediaWinsAndAMissingCollectionAssertsBothWays) {
    // Two entries with different values throughout: 2 m of Film, 1 m wide, and then 7 m of Bond. A
    // device holds a single medium, and the checks expect all of it from the later entry, with no
    // mixture of the two.
    const std::string two = "<LoadedMediaCollection><LoadedMedia>" + dimension("Width", "1", "m") +
                            dimension("RemainingLength", "2", "m") + "<MediaTypeID>Film</MediaTypeID>" +
                            dimension("Thickness", "100", "micron") + "</LoadedMedia>" + medium("Bond", "7") +
                            "</LoadedMediaCollection>";
    read(mediaSystem(drawer(1, {}, device("Roll", "Roll", {"ready"}, two))));
    const Media m = mediaOf(IMediaSystemTypes::InputIdRoll);
    EXPECT_EQ(m.medium, "Bond");
    EXPECT_EQ(m.width, Length(25400.0, 914000.0));
    EXPECT_EQ(m.length, Length(25400.0, 7000000.0));
    EXPECT_EQ(m.thickness, Length(25400.0, 100.0));

    // Here the collection element itself is absent. That gives two assertions: one for the missing
    // element and one from the rule that a device not reported as empty must have a medium. The
    // device is still created and its medium is left empty.
    const auto lines = readLogged(mediaSystem(drawer(2, {}, device("Sheet", "Tray2", {"ready"}, ""))));
    EXPECT_EQ(assertionsIn(lines, "Error: no loaded media provided for non empty input device!"), 1u);
    EXPECT_EQ(assertionsIn(lines, "Error: loaded media not set in input device!"), 1u);
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdTray2).medium, "");
}

TEST_F(MediaSystemReaderTest, MissingElementsAreToldAndTheReadGoesOn) {
    // This roll lacks almost everything: no printing id, status, attributes or output types. The
    // next one has Attributes with a single margin and an empty CompatibleOutputTypes. The
    // difference matters for the counts: an element that is present but incomplete brings
    // warnings, while an absent one brings an assertion.
    const std::string bare = "<Roll><IdForUI>Roll4</IdForUI><LoadedMediaCollection>" + medium("Bond", "1") +
                             "</LoadedMediaCollection></Roll>";
    const std::string halfMargins = "<Roll><IdForUI>Roll5</IdForUI><Attributes><Margins>" +
                                    dimension("Top", "1", "mm") +
                                    "</Margins></Attributes><CompatibleOutputTypes/><LoadedMediaCollection>" +
                                    medium("Bond", "1") + "</LoadedMediaCollection></Roll>";
    // The first drawer has no Id and is skipped as a whole, so its Roll6 never reaches the model.
    // Drawer 3 follows it in the same document, and its devices show that the loop carries on
    // after such an entry.
    const auto lines = readLogged(
        mediaSystem("<Drawer><Name>no id</Name>" + flags({}) + "<InputDeviceCollection>" + roll("Roll6") +
                    "</InputDeviceCollection></Drawer>" + drawer(3, {}, bare + halfMargins)));
    EXPECT_EQ(assertionsIn(lines, "Error: drawer without Id in media system!"), 1u);
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll6), nullptr);
    EXPECT_EQ(assertionsIn(lines, "Error: attributes not set in new input device!"), 1u);
    EXPECT_EQ(assertionsIn(lines, "Error: compatible outputs not set in input device!"), 1u);
    EXPECT_EQ(linesWithText(lines, "Warning: attribute Margins not set in new input device"), 1u);
    EXPECT_EQ(linesWithText(lines, "Warning: attribute WidthLimits not set in new input device"), 1u);
    // Both rolls lack a UserReportedStatus, which is read as an empty text and logged as an
    // invalid value. Two and not three lines also confirm that the drawer without an Id was not
    // looked into.
    EXPECT_EQ(linesWithText(lines, "Error: Invalid value for input device reported user status."), 2u);
    ASSERT_NE(input(IMediaSystemTypes::InputIdRoll4), nullptr);
    ASSERT_NE(input(IMediaSystemTypes::InputIdRoll5), nullptr);
    // An absent printing id is stored as an empty string and does not stop the device from being
    // created; the UI id is what it is filed under.
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll4)->getIdForPrn(), "");
}

// ---- output devices and outbins ----

std::string outbin(const std::string& id, const std::string& status, const std::string& media = "") {
    // The bin has paper width limits but no length limits, so getPaperLengthLimits has to report
    // false later. The capacity of 50 and the 914 mm maximum, 914000 microns, are the values the
    // tests look for. Without media the restricted media collection is left out, not written
    // empty.
    return "<OutBin><IdForPrinting>B-" + id + "</IdForPrinting><IdForUI>" + id +
           "</IdForUI><Status><StatusFlag>" + status +
           "</StatusFlag></Status><InstallationType>BuiltIn</InstallationType><WorkingParameters>"
           "<PaperWidthLimits>" +
           dimension("Min", "210", "mm") + dimension("Max", "914", "mm") +
           "</PaperWidthLimits><CollectsFacingUp>true</CollectsFacingUp><SupportsManualMode>false</"
           "SupportsManualMode><CapacityInSheets>50</CapacityInSheets></WorkingParameters>" +
           (media.empty() ? ""
                          : "<RestrictedCompatibleMediaCollection>" + media +
                                "</RestrictedCompatibleMediaCollection>") +
           "</OutBin>";
}

std::string outputDevice(const std::string& tag, const std::string& id, const std::string& outbins,
                         const std::string& userStatus = "Ready") {
    // The OutBins element is written even when there are no bins, so passing an empty string
    // yields a present but empty list. The identification has no vendor, which lets a test check
    // that an absent text is stored as empty. The printing id gets "O-" in front of the UI id.
    return "<" + tag + "><IdForPrinting>O-" + id + "</IdForPrinting><IdForUI>" + id +
           "</IdForUI><Status><StatusFlag>ready</StatusFlag></Status><UserReportedStatus>" + userStatus +
           "</UserReportedStatus><UserReportedSeverity>Informative</UserReportedSeverity>"
           "<InstallationType>UserInstallable</InstallationType><Identification><Manufacturer>M</"
           "Manufacturer>"
           "<Model>X</Model><PartNumber>P</PartNumber><SerialNumber>S</SerialNumber></"
           "Identification><OutBins>" +
           outbins + "</OutBins></" + tag + ">";
}

std::string withOutputs(const std::string& devices) {
    // There is no DrawerCollection here, so these reads reach the output devices with nothing to
    // do for drawers. Settings and a ready status are included because the reader stops early or
    // logs without them.
    return "<MediaSystem><Settings/><GlobalStatus><StatusFlag>ready</StatusFlag></GlobalStatus>"
           "<OutputDeviceCollection>" +
           devices + "</OutputDeviceCollection></MediaSystem>";
}

// The comparison runs in one direction only: equal length, and every name of the first list found
// in the second. The order does not matter. "A,A" against "A,B" therefore counts as equal, since A
// is found both times and nobody looks for B. Known outbins are notified about a change of media
// by the same outcome.
TEST(MediaListsTest, ListsDifferByLengthOrByANameMissingFromTheSecond) {
    struct Case {
        const char* first;
        const char* second;
        bool differ;
    };
    const Case cases[] = {{"A,B", "B,A", false}, {"A,B", "A,C", true}, {"", "", false},
                          {"A", "", true},       {"", "A", true},      {"A,A", "A,B", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(qmowsRetrieval::mediaListsDiffer(c.first, c.second), c.differ)
            << c.first << " / " << c.second;
    }
}

TEST_F(MediaSystemReaderTest, OutputTextsGiveTheirModelValues) {
    struct Case {
        const char* what;
        std::string text;
        int64_t expected;
        std::function<int64_t(qmowsRetrieval&, const std::string&)> convert;
    };
    // As with the input texts, the lambdas bring differing signatures and result types to one
    // form. The ids and folder enums are passed by pointer because their elements are optional;
    // the status flags are passed by reference.
    auto outbinId = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getOutbinIdForUI(&t).value);
    };
    auto outputId = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getOutputIdForUI(&t).value);
    };
    auto deviceBits = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getOutputDeviceStatus(t).bits);
    };
    auto outbinBits = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getOutbinStatus(t).bits);
    };
    auto userStatus = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(
            qmowsConverter::getOutputDeviceUserReportedStatus(r.session().getTreeContext(), &t, kPrinter)
                .value);
    };
    auto titleBlock = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getTitleBlockPosition(&t).value);
    };
    auto finishingUnit = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getFinishingUnitType(&t).value);
    };
    auto face = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getOutputFaceUpDown(&t).value);
    };
    auto edge = [](qmowsRetrieval& r, const std::string& t) { return int64_t(r.getEdgeFirst(&t).value); };
    auto config = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(
            qmowsConverter::getFoldingStyleConfig(r.session().getTreeContext(), &t, kPrinter).value);
    };
    // The fallback for an unlisted text has to stay apart from the listed ones. A title block
    // "unknown" is listed and gives -1, so "Unknown" with a capital gives -2. For the face,
    // "unknown" is listed as 0 and so the fallback is -1. Ids and user statuses use 0. In the
    // status sets the fallback is bit 0, distinct from the empty set of the first listed text.
    const Case cases[] = {
        {"title block", "unknown", -1, titleBlock},
        {"title block", "upper-left", 0, titleBlock},
        {"title block, last", "bottom-left", 3, titleBlock},
        {"title block, unlisted", "Unknown", -2, titleBlock},
        {"finishing unit", "fan-fold", 0, finishingUnit},
        {"finishing unit, last", "tab-applicator", 3, finishingUnit},
        {"finishing unit, unlisted", "fanfold", -1, finishingUnit},
        {"face", "unknown", 0, face},
        {"face, last", "face-down", 2, face},
        {"face, unlisted", "down", -1, face},
        {"edge first", "both", 0, edge},
        {"edge first, last", "size-dependent", 3, edge},
        {"edge first, unlisted", "sef", -1, edge},
        {"folding config", "not-folded", 0, config},
        {"folding config, last", "folder-selects", 2, config},
        {"folding config, unlisted", "x", -1, config},
        {"outbin id", "FanFoldTray", 7, outbinId},
        {"outbin id", "CrossFoldTray", 6, outbinId},
        {"outbin id, last", "PassThroughTray", 8, outbinId},
        {"outbin id, unlisted", "PassThrough", 0, outbinId},
        {"output id", "Basket", 6, outputId},
        {"output id, last", "GenericAccessory", 12, outputId},
        {"output id, unlisted", "bin", 0, outputId},
        {"device status, last", "job-waiting-printed-pages-collected", int64_t(1) << 30, deviceBits},
        {"device status, first", "not-initialized", 0, deviceBits},
        {"device status, unlisted", "jam", 1, deviceBits},
        {"outbin status, last", "disabled", 1 << 10, outbinBits},
        {"outbin status, unlisted", "full", 1, outbinBits},
        {"user status, first", "Initializing", 1, userStatus},
        {"user status, last", "Ready", 24, userStatus},
        {"user status, unlisted", "ready", 0, userStatus},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(retrieval_, c.text), c.expected) << c.what << ": \"" << c.text << "\"";
    }
    // A null pointer stands for an absent element and must give the same value as an unlisted
    // text, here 0, -1 and -2, again without an assertion.
    EXPECT_EQ(qmowsConverter::getOutputDeviceUserReportedStatus(soap(), nullptr, kPrinter).value, 0);
    EXPECT_EQ(qmowsConverter::getFoldingStyleConfig(soap(), nullptr, kPrinter).value, -1);
    EXPECT_EQ(retrieval_.getTitleBlockPosition(nullptr).value, -2);
    LogCapture::flushPending();
    EXPECT_EQ(capture.count("ASSERT"), 0u);
}

TEST_F(MediaSystemReaderTest, ANewOutputDeviceIsCreatedWithItsOutbinsAndNothingNotified) {
    // Bin1 restricts its media and Bin2 does not, and the two have different statuses, so values
    // stored in the wrong bin would show.
    const auto lines = readLogged(withOutputs(outputDevice(
        "Stacker", "Stacker", outbin("Bin1", "ready", media({"A", "B"})) + outbin("Bin2", "empty"))));
    Tolvane::OutputDeviceImpl* device = printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdStacker});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getType().value, IMediaSystemTypes::OutputDeviceTypeStacker);
    EXPECT_EQ(device->getIdForPrn(), "O-Stacker");
    EXPECT_EQ(device->getIdentification()->getManufacturer(), "M");
    EXPECT_EQ(device->getIdentification()->getVendor(), "");
    std::vector<IMediaSystemStatus::IOutbin*> outbins;
    device->getOutbins(outbins);
    ASSERT_EQ(outbins.size(), 2u);
    Tolvane::OutbinImpl* bin1 = device->getOutbin({true, IMediaSystemTypes::OutbinIdBin1});
    ASSERT_NE(bin1, nullptr);
    IMediaSystemStatus::IOutbin::IWorkingParameters* parameters = bin1->getWorkingParameters();
    EXPECT_EQ(parameters->getRestrictedCompatibleMedia(), "A,B");
    EXPECT_EQ(parameters->getCapacityInSheets(), 50);
    EXPECT_TRUE(parameters->getCollectsFacingUp());
    Length max, min;
    EXPECT_TRUE(parameters->getPaperWidthLimits(max, min));
    EXPECT_EQ(max, Length(25400.0, 914000.0));
    EXPECT_FALSE(parameters->getPaperLengthLimits(max, min));
    // A snapshot is obtained from the device and has to be given back to it with deleteSnapshot.
    // Whatever is still needed afterwards must be taken out first, as is done with the outbin
    // statuses two steps further down.
    IMediaSystemStatus::IOutputDeviceSnapshot* snapshot = device->getSnapshot();
    PropertyMap unused;
    EXPECT_EQ(snapshot->getStatus(unused).bits, uint64_t(1) << 3);
    EXPECT_EQ(snapshot->getUserReportedStatus().value, OutputDeviceUserReportedStatusReady);
    EXPECT_EQ(snapshot->getSeverityUserReportedStatus().value, ISeverityUserReportedStatus::Informative);
    const std::vector<OutbinStatusSet> binStatuses = outbinStatuses(snapshot);
    device->deleteSnapshot(snapshot);
    ASSERT_EQ(binStatuses.size(), 2u);
    // Both the device and Bin1 report "ready", but the word has a different place in each list:
    // bit 3 for the device, bit 1 for an outbin. Bits of the two sets must not be compared with
    // each other.
    EXPECT_EQ(binStatuses[0].bits, uint64_t(1) << 1);
    EXPECT_EQ(linesWithText(lines, "Output device changed! (printer "), 0u);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("}"), std::string::npos);
}

// A decimal, a boolean and an integer that are no values of their kind (in
// Bin1 and the settings): each reads 0 or false with its line, the rest is
// read.
TEST_F(MediaSystemReaderTest, AScalarThatIsNoValueOfItsKindLosesOnlyItself) {
    // The cutter is switched on first. The unreadable "TRUE" must then turn it off, which proves
    // that false was written; on a new printer the flag would be false anyway.
    read(mediaSystem("", "ready", "<Settings><CutterEnabled>true</CutterEnabled></Settings>"));
    ASSERT_TRUE(printer_.isCutterEnabled());
    // Bin2 is left intact as the yardstick. If one unreadable value spoiled the rest of the
    // document, Bin2 would lose its 914000 microns or its capacity of 50.
    std::string text =
        withOutputs(outputDevice("Stacker", "Stacker", outbin("Bin1", "ready") + outbin("Bin2", "ready")));
    const std::vector<UnreadableField> cases = {
        {"<Settings/>", "<Settings><CutterEnabled>TRUE</CutterEnabled></Settings>",
         "Settings/CutterEnabled: \"TRUE\"", "boolean"},
        {"<CollectsFacingUp>true<", "<CollectsFacingUp>yes<", "WorkingParameters/CollectsFacingUp: \"yes\"",
         "boolean"},
        {"<CapacityInSheets>50<", "<CapacityInSheets>fifty<",
         "WorkingParameters/CapacityInSheets: \"fifty\""},
    };
    // The helper makes fatal checks of its own, and a fatal failure there leaves only the helper.
    // The macro stops this test as well, so that it does not go on with a text that was only
    // partly changed.
    ASSERT_NO_FATAL_FAILURE(makeUnreadable(text, cases));
    // The search finds the first match, which belongs to Bin1 because it is written before Bin2.
    // The 11 characters replaced are the length of "<Value>914<", and the next element is left
    // untouched.
    const size_t width = text.find("<Value>914<");  // Bin1's widest paper
    ASSERT_NE(width, std::string::npos);
    text.replace(width, 11, "<Value>wide<");
    LogCapture log;
    ASSERT_EQ(read(text), 0);
    LogCapture::flushPending();
    expectInvalidValueLines(log, "updateMediaSystem_20", cases);
    EXPECT_EQ(
        log.count("Error: qmowsConverter::fromDimensionToMicrons. Invalid decimal value for Dimension/Value: "
                  "\"wide\""),
        2u);
    EXPECT_FALSE(printer_.isCutterEnabled());
    // Bin1 reads false, 0.0 and 0 for the three spoilt fields. The zero is the maximum paper
    // width: an unreadable number in a dimension gives a length of zero and does not remove the
    // limits.
    expectOutbinWorking(IMediaSystemTypes::OutputIdStacker,
                        {{IMediaSystemTypes::OutbinIdBin1, false, 0.0, 0},
                         {IMediaSystemTypes::OutbinIdBin2, true, 914000.0, 50}});
}

TEST_F(MediaSystemReaderTest, AKnownOutputDeviceIsNotifiedOnceForEachChangeAndNotForTheSameDocument) {
    auto document = [](const std::string& bin2Status, const std::vector<std::string>& bin1Media) {
        return withOutputs(outputDevice(
            "Stacker", "Stacker", outbin("Bin1", "ready", media(bin1Media)) + outbin("Bin2", bin2Status)));
    };
    // This read creates the device, so the steps below all meet a known one. They run in order and
    // each is compared with what the step before left in the model.
    read(document("empty", {"A", "B"}));
    // A change in one outbin reaches those subscribed to the whole device, as a single
    // notification. Swapping A and B is no change because lists are compared without regard to
    // order, whereas C in place of B is one.
    const std::vector<NotificationStep> steps = {
        {"same document", document("empty", {"A", "B"}), 0},
        {"one outbin full, nothing else", document("full-of-media", {"A", "B"}), 1},
        {"same again", document("full-of-media", {"A", "B"}), 0},
        {"media reordered", document("full-of-media", {"B", "A"}), 0},
        {"another medium", document("full-of-media", {"A", "C"}), 1},
    };
    ASSERT_NO_FATAL_FAILURE(readNotifying(IMediaSystemTypes::OutputIdStacker, steps));
    Tolvane::OutbinImpl* bin2 =
        output(IMediaSystemTypes::OutputIdStacker)->getOutbin({true, IMediaSystemTypes::OutbinIdBin2});
    // After the last step Bin2 still has the status from the second one: "full-of-media" is bit 3.
    // The snapshot goes back to the outbin it came from, not to the device.
    IMediaSystemStatus::IOutbinSnapshot* held = bin2->getSnapshot();
    PropertyMap unused;
    EXPECT_EQ(held->getStatus(unused).bits, uint64_t(1) << 3);
    bin2->deleteSnapshot(held);
}

TEST_F(MediaSystemReaderTest, OutputDevicesOfMixedKindsAreCreatedAndLoggedInDocumentOrder) {
    // The helper gets two functions, one that builds a single entry and one that wraps the entries
    // in a document. It can thus hold the expectation about order without knowing the layout of
    // this generation.
    expectOutputDevicesInDocumentOrder(
        [](const OutputEntry& entry) { return outputDevice(entry.tag, entry.id, outbin("Bin1", "ready")); },
        withOutputs);
}

TEST_F(MediaSystemReaderTest, AnEntryWithAStackerAndAFolderReadsBoth) {
    // The folder is written first and the stacker second, with ids that do not overlap. Both must
    // be found, each with the type of its own tag.
    read(withOutputs(outputDevice("Folder", "Folder", outbin("FanFoldTray", "ready")) +
                     outputDevice("Stacker", "Stacker3", outbin("Bin1", "ready"))));
    Tolvane::OutputDeviceImpl* stacker =
        printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdStacker3});
    Tolvane::OutputDeviceImpl* folder = printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdFolder});
    ASSERT_NE(stacker, nullptr);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(stacker->getType().value, IMediaSystemTypes::OutputDeviceTypeStacker);
    EXPECT_EQ(folder->getType().value, IMediaSystemTypes::OutputDeviceTypeFolder);
    EXPECT_NE(folder->getOutbin({true, IMediaSystemTypes::OutbinIdFanFoldTray}), nullptr);
    // An OutBins element with nothing in it is a valid answer and gives no error line. The next
    // document omits the element, and that is what the reader complains about, exactly once.
    const auto lines = readLogged(withOutputs(outputDevice("Basket", "Basket", "")));
    EXPECT_EQ(linesWithText(lines, "Error: outbins not set in output device!"), 0u);
    const auto noBins = readLogged(withOutputs("<Basket><IdForUI>Basket</IdForUI></Basket>"));
    EXPECT_EQ(linesWithText(noBins, "Error: outbins not set in output device!"), 1u);
}

// ---- folders ----

const std::string kLimits =
    "<PhysicalLimits>" + dimension("MinPacketWidth", "180", "mm") + dimension("MaxPacketWidth", "230", "mm") +
    dimension("MinCrossFoldLength", "250", "mm") + dimension("MaxCrossFoldLength", "320", "mm") +
    dimension("MaxMarginWidth", "25", "mm") +
    "<MinInterPageTimeInMs>400</MinInterPageTimeInMs><RestrictedCustomCrossFoldLengths>" +
    dimension("Dimension", "280", "mm") + dimension("Dimension", "11", "in") +
    "</RestrictedCustomCrossFoldLengths></PhysicalLimits>";

// The Ids and the Names are independent: unit 4 is the tab applicator, whose type value is 3.
// "stapler" is not a listed name, so that unit is kept with its Id and an unknown type, and is not
// dropped.
const std::string kUnits =
    "<FinishingUnitCollection><FinishingUnit><Id>1</Id><Name>fan-fold</Name></FinishingUnit>"
    "<FinishingUnit><Id>4</Id><Name>tab-applicator</Name></FinishingUnit>"
    "<FinishingUnit><Id>5</Id><Name>stapler</Name></FinishingUnit></FinishingUnitCollection>";

const std::string kDiagnostics =
    "<DiagnosticCollection><Diagnostic><Id>3</Id><Name>belt test</Name></Diagnostic></DiagnosticCollection>";

// A folding style with every element; a bare one when full is false.
std::string foldingStyle(int id, bool full = true) {
    // The bare form has just the Id and the Name. It is used to see which defaults the reader
    // gives to the optional elements. In the full form the finishing units listed are 0 and 3, and
    // two outbins are given although the model has room for one.
    std::string style =
        "<FoldingStyle><Id>" + std::to_string(id) + "</Id><Name>S" + std::to_string(id) + "</Name>";
    if (full) {
        style +=
            "<Config>folder-selects</Config><TitleBlockPosition>upper-right</TitleBlockPosition>"
            "<TitleBlockSize>" +
            dimension("Width", "190", "mm") + dimension("Length", "50", "mm") +
            "</TitleBlockSize><PacketSize>" + dimension("Width", "210", "mm") +
            dimension("Length", "297", "mm") + "</PacketSize>" + dimension("PacketMargin", "20", "mm") +
            "<OutputFaceUpDown>face-down</OutputFaceUpDown><EdgeFirst>long-edge-first</EdgeFirst>"
            "<PostProcessingNeeded>true</PostProcessingNeeded><FinishingsApplicable>"
            "<FinishingUnitId>0</FinishingUnitId><FinishingUnitId>3</FinishingUnitId></FinishingsApplicable>"
            "<CompatibleOutbins><OutbinId>FanFoldTray</OutbinId><OutbinId>Bin1</OutbinId></"
            "CompatibleOutbins>";
    }
    return style + "</FoldingStyle>";
}

std::string styles(int count) {
    // The styles are numbered from 1 and named S1, S2 and so on. The flag for custom styles
    // follows them inside the same collection, and some tests use its opening tag as the place to
    // insert one more style.
    std::string out = "<FoldingStyleCollection>";
    for (int i = 1; i <= count; ++i) {
        out += foldingStyle(i);
    }
    return out + "<SupportsCustomFoldingStyle>true</SupportsCustomFoldingStyle></FoldingStyleCollection>";
}

std::string remainingTabs(int tabs) {
    return "<FolderStatus><RemainingTabs>" + std::to_string(tabs) + "</RemainingTabs></FolderStatus>";
}

// A folder entry: the output-device content, then its own properties (the
// content of FolderProperties, "-" for none) and status.
std::string folder(const std::string& id, const std::string& properties, const std::string& status) {
    // The folder's own elements have to go inside the device element, so they are inserted in
    // front of its closing tag. "-" omits the FolderProperties element, whereas an empty string
    // would give one with nothing in it. The tag is Folder whatever the id, so a folder can be
    // filed under an id such as Stacker.
    std::string device = outputDevice("Folder", id, outbin("FanFoldTray", "ready"));
    device.insert(
        device.rfind("</Folder>"),
        (properties == "-" ? "" : "<FolderProperties>" + properties + "</FolderProperties>") + status);
    return device;
}

// Adds nothing to its base; it gathers the folder tests under a name of their own.
class FolderReaderTest : public MediaSystemReaderTest {};

TEST_F(FolderReaderTest, ANewFolderStoresItsLimitsUnitsDiagnosticsStylesAndTabs) {
    std::string bare = styles(1);
    // The second, bare style is placed behind the first and before the flag for custom styles. One
    // read thus covers a style with every element next to one that has almost none.
    bare.insert(bare.find("<SupportsCustom"), foldingStyle(2, false));
    read(withOutputs(folder("Folder", kLimits + kUnits + bare + kDiagnostics, remainingTabs(40))));
    ASSERT_NE(output(IMediaSystemTypes::OutputIdFolder), nullptr);
    const FolderProperties p = propertiesOf(IMediaSystemTypes::OutputIdFolder);
    EXPECT_EQ(p.minPacketWidth, Length(25400.0, 180000.0));
    EXPECT_EQ(p.maxPacketWidth, Length(25400.0, 230000.0));
    EXPECT_EQ(p.minCrossFoldLength, Length(25400.0, 250000.0));
    EXPECT_EQ(p.maxCrossFoldLength, Length(25400.0, 320000.0));
    EXPECT_EQ(p.maxMarginWidth, Length(25400.0, 25000.0));
    EXPECT_EQ(p.minInterPageTimeInMs, 400u);
    ASSERT_EQ(p.restrictedCustomCrossFoldLengths.size(), 2u);
    // The second custom length is given in inches and is stored as 11 with one unit per inch. Code
    // that compares these lengths has to take the unit into account and not just the value.
    EXPECT_EQ(p.restrictedCustomCrossFoldLengths[1], Length(1.0, 11.0));
    ASSERT_EQ(p.finishingUnits.size(), 3u);
    EXPECT_EQ(p.finishingUnits[0].id, 1);
    EXPECT_EQ(p.finishingUnits[0].type.value, IMediaSystemTypes::FolderFinishingUnitFanFold);
    EXPECT_EQ(p.finishingUnits[1].type.value, IMediaSystemTypes::FolderFinishingUnitTabApplicator);
    EXPECT_EQ(p.finishingUnits[2].type.value, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH);
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].id, 3);
    EXPECT_EQ(p.diagnostics[0].name, "belt test");
    EXPECT_TRUE(p.supportsCustomFoldingStyle);
    ASSERT_EQ(p.foldingStyles.size(), 2u);

    const FoldingStyle& full = p.foldingStyles[0];
    EXPECT_EQ(full.id, 1);
    EXPECT_EQ(full.name, "S1");
    EXPECT_EQ(full.config.value, IMediaSystemTypes::FolderFoldingStyleConfigFolderSelects);
    EXPECT_EQ(full.titleBlockPosition.value, IMediaSystemTypes::FolderTitleBlockPositionUpperRight);
    EXPECT_EQ(full.titleBlockWidth, Length(25400.0, 190000.0));
    EXPECT_EQ(full.titleBlockHeight, Length(25400.0, 50000.0));
    EXPECT_EQ(full.packetWidth, Length(25400.0, 210000.0));
    EXPECT_EQ(full.packetHeight, Length(25400.0, 297000.0));
    EXPECT_EQ(full.packetMargin, Length(25400.0, 20000.0));
    EXPECT_EQ(full.outputFaceUpDown.value, IMediaSystemTypes::OutputFaceUpDownFaceDown);
    EXPECT_EQ(full.edgeFirst.value, IMediaSystemTypes::FoldingStyleSefLefLongEdgeFirst);
    EXPECT_TRUE(full.postProcessingNeeded);
    // The list of applicable finishing units is turned into separate flags. With 0 and 3 listed,
    // the first flag is true because 0 is present and 1 is not, unit 2 is false and unit 3 is
    // true.
    EXPECT_TRUE(full.finishingUnit0Without1);
    EXPECT_FALSE(full.finishingUnit2Applicable);
    EXPECT_TRUE(full.finishingUnit3Applicable);
    EXPECT_EQ(full.compatibleOutbin.value, IMediaSystemTypes::OutbinIdFanFoldTray) << "the first listed";

    // Absent optional elements keep the reader's defaults.
    const FoldingStyle& bareStyle = p.foldingStyles[1];
    // The size defaults are compared with those of a newly made FoldingStyle, so the test need not
    // repeat the numbers. The enum defaults are spelled out, because an absent title block
    // position means "unknown", not the value for an unrecognised text, and an absent edge means
    // "both".
    const FoldingStyle defaults;
    EXPECT_EQ(bareStyle.id, 2);
    EXPECT_EQ(bareStyle.config.value, IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH);
    EXPECT_EQ(bareStyle.titleBlockPosition.value, IMediaSystemTypes::FolderTitleBlockPositionUnknown);
    EXPECT_EQ(bareStyle.titleBlockWidth, defaults.titleBlockWidth);
    EXPECT_EQ(bareStyle.packetWidth, defaults.packetWidth);
    EXPECT_EQ(bareStyle.outputFaceUpDown.value, IMediaSystemTypes::OutputFaceUpDownUnknown);
    EXPECT_EQ(bareStyle.edgeFirst.value, IMediaSystemTypes::FoldingStyleSefLefBoth);
    EXPECT_FALSE(bareStyle.postProcessingNeeded);
    EXPECT_FALSE(bareStyle.finishingUnit0Without1);
    EXPECT_EQ(bareStyle.compatibleOutbin.value, IMediaSystemTypes::OutbinIdDefault);

    EXPECT_EQ(tabsOf(IMediaSystemTypes::OutputIdFolder), 40);
}

TEST_F(FolderReaderTest, AKnownFolderIsWrittenForStylesAndTabsAndItsLimitsOnlyWithThem) {
    // The limits differ in one number, the maximum packet width, which goes from 230 to 240 mm.
    // That single value shows later whether the limits were written: 230000 microns or 240000.
    std::string otherLimits = kLimits;
    otherLimits.replace(otherLimits.find("230"), 3, "240");
    auto document = [&](const std::string& limits, int styleCount, const std::string& status) {
        return withOutputs(folder("Folder", limits + kUnits + styles(styleCount) + kDiagnostics, status));
    };
    read(document(kLimits, 1, remainingTabs(40)));
    Tolvane::OutputDeviceImpl* model = output(IMediaSystemTypes::OutputIdFolder);
    ASSERT_NE(model, nullptr);
    RecordingMediaSubscriber subscriber;
    // Subscribes after the first read, so the notifications counted in the steps are changes to a
    // folder that already exists.
    model->subscribe(&subscriber, Distance());
    struct Step {
        const char* what;
        std::string document;
        size_t notifications;
        double maxPacketWidth;  // microns, as stored after the step
        size_t styles;
        int32_t tabs;
    };
    // The comparison looks at the styles and the tabs but not at the limits. New limits alone
    // leave 230000 in place; they are stored one step later, when a second style causes the folder
    // to be written. A missing FolderStatus alone likewise changes nothing, and 39 tabs remain.
    // Once a style is removed as well, the whole is written and the tabs become 0.
    const Step steps[] = {
        {"same document", document(kLimits, 1, remainingTabs(40)), 0, 230000.0, 1, 40},
        {"physical limits alone", document(otherLimits, 1, remainingTabs(40)), 0, 230000.0, 1, 40},
        {"one more folding style", document(otherLimits, 2, remainingTabs(40)), 1, 240000.0, 2, 40},
        {"fewer tabs", document(otherLimits, 2, remainingTabs(39)), 1, 240000.0, 2, 39},
        {"no folder status alone", document(otherLimits, 2, ""), 0, 240000.0, 2, 39},
        {"no folder status, one style fewer", document(otherLimits, 1, ""), 1, 240000.0, 1, 0},
    };
    for (const Step& step : steps) {
        readNotifying(subscriber, step.document, step.notifications, step.what);
        const FolderProperties held = propertiesOf(IMediaSystemTypes::OutputIdFolder);
        EXPECT_EQ(held.maxPacketWidth.value, step.maxPacketWidth) << step.what;
        EXPECT_EQ(held.foldingStyles.size(), step.styles) << step.what;
        EXPECT_EQ(tabsOf(IMediaSystemTypes::OutputIdFolder), step.tabs) << step.what;
    }
    model->unsubscribe(&subscriber);
}

TEST_F(FolderReaderTest, AMissingPartAssertsAndLeavesOnlyThatPartEmpty) {
    std::string gap = kLimits;
    const std::string margin = dimension("MaxMarginWidth", "25", "mm");
    // Removes one of the required limits and leaves the others. This is a different case from
    // having no PhysicalLimits at all, and it has an assertion text of its own.
    gap.erase(gap.find(margin), margin.size());
    struct Case {
        const char* id;  // each case files a new folder
        IMediaSystemTypes::OutputId value;
        std::string properties;
        const char* message;
        bool limits, units, styles, diagnostics;
    };
    // The first case has no properties at all and the others lack one part each. Every row uses a
    // new id, so nothing stored by an earlier row can hide what is missing. Two ids are not folder
    // ids, yet the entries are read as folders, since the kind comes from the tag.
    const Case cases[] = {
        {"Folder", IMediaSystemTypes::OutputIdFolder, "-",
         "Error: folder properties not set in folder device!", false, false, false, false},
        {"Folder2", IMediaSystemTypes::OutputIdFolder2, kUnits + styles(1) + kDiagnostics,
         "Error: physical limits not present in folder device!", false, true, true, true},
        {"Folder3", IMediaSystemTypes::OutputIdFolder3, gap + kUnits + styles(1) + kDiagnostics,
         "Error: missing some physical limits in folder device!", false, true, true, true},
        {"Folder4", IMediaSystemTypes::OutputIdFolder4, kLimits + styles(1) + kDiagnostics,
         "Error: finishing units collection not present in folder device!", true, false, true, true},
        {"Stacker", IMediaSystemTypes::OutputIdStacker, kLimits + kUnits + kDiagnostics,
         "Error: folding styles collection not present in folder device!", true, true, false, true},
        {"Basket", IMediaSystemTypes::OutputIdBasket, kLimits + kUnits + styles(1),
         "Error: diagnostics not present in folder device!", true, true, true, false},
    };
    for (const Case& c : cases) {
        const auto lines = readLogged(withOutputs(folder(c.id, c.properties, remainingTabs(40))));
        EXPECT_EQ(assertionsIn(lines, c.message), 1u) << c.id;
        // All the folder assertions end in the same words. Counting those words once shows that
        // one missing part does not set off complaints about the others.
        EXPECT_EQ(assertionsIn(lines, "in folder device!"), 1u) << c.id << ": no other assertion";
        const IMediaSystemTypes::OutputId id = c.value;
        ASSERT_NE(output(id), nullptr) << c.id;
        const FolderProperties p = propertiesOf(id);
        EXPECT_EQ(p.maxMarginWidth.value != 0.0 && p.minInterPageTimeInMs == 400u, c.limits) << c.id;
        EXPECT_EQ(!p.finishingUnits.empty(), c.units) << c.id;
        EXPECT_EQ(!p.foldingStyles.empty(), c.styles) << c.id;
        EXPECT_EQ(!p.diagnostics.empty(), c.diagnostics) << c.id;
        // The document states 40 tabs in every case. Without properties the reader leaves the
        // folder part before it comes to the status, so the tabs stay 0 there; with any other part
        // missing they are still read.
        EXPECT_EQ(tabsOf(id), c.properties == "-" ? 0 : 40)
            << c.id << ": the folder part ends without properties";
    }

    // A folder listed later as a stacker has no folder elements to read.
    const auto asStacker =
        readLogged(withOutputs(outputDevice("Stacker", "Folder4", outbin("FanFoldTray", "full-of-media"))));
    EXPECT_EQ(assertionsIn(asStacker, "Error: folder properties not set in folder device!"), 1u);
    EXPECT_TRUE(propertiesOf(IMediaSystemTypes::OutputIdFolder4).foldingStyles.empty());
}

TEST_F(FolderReaderTest, ElementsTheReaderNeedsReadAsZeroWhenLeftOut) {
    // The time between pages is taken out of the limits. Unlike a missing MaxMarginWidth, this is
    // not reported: it reads as 0, and the limits are stored, as the margin of 25000 microns
    // shows.
    std::string noTime = kLimits;
    noTime.erase(noTime.find("<MinInterPageTimeInMs>"),
                 std::string("<MinInterPageTimeInMs>400</MinInterPageTimeInMs>").size());
    const auto lines = readLogged(withOutputs(folder(
        "Folder",
        noTime + "<FinishingUnitCollection><FinishingUnit/></FinishingUnitCollection><FoldingStyleCollection>"
                 "<FoldingStyle/></FoldingStyleCollection><DiagnosticCollection><Diagnostic/></"
                 "DiagnosticCollection>",
        "<FolderStatus/>")));
    // The collections are all present, with an empty entry in each. Assertions are kept for absent
    // parts, so empty entries are accepted: one unit with Id 0 and unknown type, one style and one
    // diagnostic with empty names, and 0 tabs.
    EXPECT_EQ(linesWithText(lines, "ASSERT"), 0u);
    const FolderProperties p = propertiesOf(IMediaSystemTypes::OutputIdFolder);
    EXPECT_EQ(p.maxMarginWidth, Length(25400.0, 25000.0));
    EXPECT_EQ(p.minInterPageTimeInMs, 0u);
    ASSERT_EQ(p.finishingUnits.size(), 1u);
    EXPECT_EQ(p.finishingUnits[0].id, 0);
    EXPECT_EQ(p.finishingUnits[0].type.value, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH);
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].name, "");
    ASSERT_EQ(p.foldingStyles.size(), 1u);
    EXPECT_EQ(p.foldingStyles[0].id, 0);
    EXPECT_EQ(p.foldingStyles[0].name, "");
    EXPECT_FALSE(p.foldingStyles[0].postProcessingNeeded);
    EXPECT_FALSE(p.supportsCustomFoldingStyle);
    EXPECT_EQ(tabsOf(IMediaSystemTypes::OutputIdFolder), 0);
}

// ---- locales and properties ----

TEST_F(MediaSystemReaderTest, LocalesAreTheSchemaPositionLessOne) {
    // The model value is the place in the schema's list minus one, because the list starts with
    // "undefined": that gives -1, "en_US" at place 1 gives 0 and "zh_CH" at place 12 gives 11. A
    // text that is not listed, such as "zh_CN" or the hyphenated "en-US", also gives -1, so it
    // cannot be told from "undefined".
    struct Case {
        std::string text;
        int32_t value;
    };
    const Case cases[] = {{"undefined", -1}, {"en_US", 0},  {"zh_CH", 11},
                          {"sv_SE", 15},     {"zh_CN", -1}, {"en-US", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(retrieval_.getLocale(c.text).value, c.value) << c.text;
    }
    LogCapture capture;
    EXPECT_EQ(qmowsConverter::fromSchemaToTL(soap20::qmows2ns__LanguageAndCountryValues(12), kPrinter).value,
              11);
    // "sv_SE" gives 15 and so stands at 16, which makes 17 the first number past the list. It
    // gives -2 with an assertion, a value the text path does not produce.
    EXPECT_EQ(qmowsConverter::fromSchemaToTL(soap20::qmows2ns__LanguageAndCountryValues(17), kPrinter).value,
              -2);
    LogCapture::flushPending();
    EXPECT_EQ(assertionsIn(capture.texts(),
                           "(qmows2ns__LanguageAndCountryValues type), not valid status for locale"),
              1u);
}

TEST_F(MediaSystemReaderTest, VersatypeValuesAreReadByTheirTypeName) {
    struct Case {
        const char* type;
        const char* value;  // null: no Value element
        int32_t kind;
        std::string shown;  // Versatype::toString
        size_t assertions;
    };
    // The type name selects how the text is read and has to match in case. Numbers are read
    // leniently: leading blanks are skipped, reading stops at the first character that does not
    // fit, so "12abc" is 12, and "-1" as an unsigned value wraps to 4294967295. Booleans are
    // strict, and "yes" leaves the value empty with an assertion. An absent Value is false or 0
    // and is not reported.
    const Case cases[] = {
        {"VersaBool", "1", Versatype::KindBool, "true", 0},
        {"VersaBool", "false", Versatype::KindBool, "false", 0},
        {"VersaBool", "yes", Versatype::KindEmpty, "", 1},
        {"VersaBool", nullptr, Versatype::KindBool, "false", 0},
        {"VersaInt32", "12abc", Versatype::KindInt32, "12", 0},
        {"VersaInt32", nullptr, Versatype::KindInt32, "0", 0},
        {"VersaUInt32", "-1", Versatype::KindUInt32, "4294967295", 0},
        {"VersaInt64", " -9000000000", Versatype::KindInt64, "-9000000000", 0},
        {"VersaUInt64", "18446744073709551615", Versatype::KindUInt64, "18446744073709551615", 0},
        {"VersaString", " a b ", Versatype::KindText, " a b ", 0},
        {"VersaByteArray", "00ff", Versatype::KindEmpty, "", 1},
        {"versabool", "1", Versatype::KindEmpty, "", 1},
    };
    for (const Case& c : cases) {
        soap20::qmows2ns__Versatype value;
        std::string type = c.type, text = c.value != nullptr ? c.value : "";
        // The schema object holds pointers to these two locals, which therefore have to outlive
        // the conversion. A null Value pointer is how an absent element looks to the converter.
        value.Type = &type;
        value.Value = c.value != nullptr ? &text : nullptr;
        LogCapture capture;
        const Versatype read = qmowsConverter::fromSchemaToTL(soap(), value, kPrinter);
        LogCapture::flushPending();
        EXPECT_EQ(read.kind, c.kind) << c.type << " " << text;
        // For an empty value only the kind is checked; the text it would print is left open.
        if (c.kind != Versatype::KindEmpty) {
            EXPECT_EQ(read.toString(), c.shown) << c.type << " " << text;
        }
        EXPECT_EQ(assertionsIn(capture.texts(), "not valid versatype"), c.assertions)
            << c.type << " " << text;
    }
}

TEST_F(MediaSystemReaderTest, PropertiesReachTheOutputDeviceAndItsOutbinsAndADuplicateKeyKeepsTheFirst) {
    auto property = [](const std::string& key, const std::string& type, const std::string& value) {
        return "<Property><MapKey>" + key + "</MapKey><Name>N-" + key + "</Name><Versatype><Type>" + type +
               "</Type><Value>" + value + "</Value></Versatype><UnitsName>u</UnitsName></Property>";
    };
    std::string device = outputDevice("Stacker", "Stacker", outbin("Bin1", "ready"));
    // Each insertion searches the text as it is after the one before, so the positions stay right.
    // The first properties go in front of OutBins and belong to the device; those placed before
    // WorkingParameters belong to Bin1.
    const std::string bins = "<OutBins>";
    // The key "speed" appears twice with 7 and 8. The first one is kept and the second is reported
    // and dropped, so the device must answer 7 later.
    device.insert(device.find(bins), "<DynamicProperties>" + property("speed", "VersaInt32", "7") +
                                         property("speed", "VersaInt32", "8") + "</DynamicProperties>");
    const std::string locales =
        "<SupportedLocale>de_DE</SupportedLocale><SupportedLocale>de_DE</SupportedLocale>"
        "<SupportedLocale>xx_XX</SupportedLocale>";
    device.insert(device.find("</Identification>"), locales);
    const std::string working = "<WorkingParameters>";
    device.insert(device.find(working), "<DynamicProperties>" + property("fill", "VersaDouble", "0.5") +
                                            "</DynamicProperties><StaticProperties>" +
                                            property("sheets", "VersaUInt32", "100") + "</StaticProperties>");
    const auto lines = readLogged(withOutputs(device));
    EXPECT_EQ(assertionsIn(lines, "duplicated property"), 1u);
    Tolvane::OutputDeviceImpl* model = printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdStacker});
    ASSERT_NE(model, nullptr);
    std::vector<OptionalEnum<ITolvane::Language>> held;
    model->getIdentification()->getSupportedLocales(held);
    // Three locales are listed and two are kept. The repeated "de_DE" is stored once, and "xx_XX"
    // is not in the schema's list and becomes the undefined language.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].value, ITolvane::LanguageDeDE);
    EXPECT_EQ(held[1].value, ITolvane::LanguageUndefined);
    IMediaSystemStatus::IOutputDeviceSnapshot* snapshot = model->getSnapshot();
    PropertyMap properties;
    // The dynamic properties are copied into a map of the test's own before the snapshot goes
    // back, so they can be checked safely afterwards. Static properties are asked of the outbin
    // directly, without a snapshot.
    snapshot->getDynamicProperties(properties);
    model->deleteSnapshot(snapshot);
    ASSERT_EQ(properties.count("speed"), 1u);
    EXPECT_EQ(properties["speed"].value.asInt32(), 7);
    EXPECT_EQ(properties["speed"].name, "N-speed");
    Tolvane::OutbinImpl* bin = model->getOutbin({true, IMediaSystemTypes::OutbinIdBin1});
    PropertyMap statics;
    bin->getStaticProperties(statics);
    EXPECT_EQ(statics["sheets"].value.asUInt32(), 100u);
    IMediaSystemStatus::IOutbinSnapshot* binSnapshot = bin->getSnapshot();
    PropertyMap dynamics;
    binSnapshot->getDynamicProperties(dynamics);
    bin->deleteSnapshot(binSnapshot);
    EXPECT_EQ(dynamics["fill"].value.asDouble(), 0.5);

    // The device is known by now and has no locales in this document. The warning appears all the
    // same, although its wording speaks of a new device.
    const auto again = readLogged(withOutputs(outputDevice("Stacker", "Stacker", outbin("Bin1", "ready"))));
    EXPECT_EQ(linesWithText(again, "Warning: locales not set in new output device"), 1u);
}

// ---- cutting devices and cutter modules ----

std::string cutterModule(const std::string& id, const std::string& severity,
                         const std::string& status = "Ready") {
    // State and status flags are fixed to "ok", so two modules built here can differ just in their
    // severity and user status. Those are the two values the change tests vary.
    return "<CutterModule><Id>" + id +
           "</Id><State>ok</State><Status><StatusFlag>ok</StatusFlag></Status>"
           "<UserReportedStatus>" +
           status + "</UserReportedStatus><UserReportedSeverity>" + severity +
           "</UserReportedSeverity></CutterModule>";
}

std::string cuttingDevice(const std::string& id, const std::string& modules) {
    // A whole document with one cutting device. The module text is inserted as given, so an empty
    // string leaves the module collection out. The unfamiliar <ext/> stands before the physical
    // limits on purpose: the limits are checked afterwards, which shows that the reader gets past
    // it.
    return "<MediaSystem><Settings/><GlobalStatus><StatusFlag>ready</StatusFlag></GlobalStatus>"
           "<CuttingDeviceCollection><CuttingDevice><Id>" +
           id +
           "</Id><Type>x-axis</Type><State>ok</State>"
           "<Status><StatusFlag>ok</StatusFlag></Status><UserReportedStatus>Ready</UserReportedStatus>"
           "<UserReportedSeverity>Informative</UserReportedSeverity><Errors><CutterErrorInfo><Code>7</Code>"
           "<CustomerCode>C7</CustomerCode><LocalizationKey>k7</LocalizationKey></CutterErrorInfo></Errors>" +
           modules + "<ext/><PhysicalLimits>" + dimension("MinimumLeftWasteWidth", "5", "mm") +
           dimension("MinimumRightWasteWidth", "6", "mm") + dimension("MinimumPageWidth", "100", "mm") +
           "</PhysicalLimits></CuttingDevice></CuttingDeviceCollection></MediaSystem>";
}

// An empty argument gives a collection that is present with no modules in it. For the reader that
// is not the same as no collection, which leaves the known modules alone.
std::string modules(const std::string& entries) {
    return "<CutterModuleCollection>" + entries + "</CutterModuleCollection>";
}

TEST_F(MediaSystemReaderTest, CuttingTextsGiveTheirModelValues) {
    struct Case {
        const char* what;
        std::string text;
        int64_t expected;
        std::function<int64_t(qmowsRetrieval&, const std::string&)> convert;
    };
    auto id = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getCuttingDeviceIdentifier(&t).value);
    };
    auto type = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getCuttingDeviceType(&t).value);
    };
    auto state = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getCuttingDeviceState(&t).value);
    };
    auto moduleState = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getCutterModuleState(&t).value);
    };
    auto user = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getCuttingDeviceUserReportedStatus(&t).value);
    };
    auto bits = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getCuttingDeviceStatus(t).bits);
    };
    auto moduleBits = [](qmowsRetrieval& r, const std::string& t) {
        return int64_t(r.getCutterModuleStatus(t).bits);
    };
    // An unlisted identifier, type or state gives -1, since 0 is a listed value for such enums, as
    // "not-initialized" shows for modules. The user status uses 0 in its place. In the status sets
    // "ok" is the empty set and an unlisted text sets bit 0, so "jammed" does not read as "ok".
    const Case cases[] = {
        {"identifier", "VerticalCutter0", 1, id},
        {"identifier, unlisted", "VerticalCutter1", -1, id},
        {"type", "x-y-axis", 2, type},
        {"type, unlisted", "z-axis", -1, type},
        {"state", "error", 2, state},
        {"state, unlisted", "ready", -1, state},
        {"module state", "not-initialized", 0, moduleState},
        {"user status", "NotInitialized", 7, user},
        {"user status, unlisted", "Ok", 0, user},
        {"status, first", "ok", 0, bits},
        {"status", "disabled", 1 << 5, bits},
        {"status, unlisted", "jammed", 1, bits},
        {"module status", "module-not-present", 1 << 2, moduleBits},
        {"module status, unlisted", "missing", 1, moduleBits},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(retrieval_, c.text), c.expected) << c.what << ": \"" << c.text << "\"";
    }
    LogCapture::flushPending();
    EXPECT_EQ(capture.count("ASSERT"), 0u);
}

TEST_F(MediaSystemReaderTest, ANewCuttingDeviceIsLoggedOnceAndAKnownOneNotifiedOncePerChange) {
    const std::string first = cuttingDevice(
        "HorizontalCutter0",
        modules(cutterModule("CutterModule0", "Informative") + cutterModule("CutterModule1", "Informative")));
    std::vector<std::string> lines = readLogged(first);
    Tolvane::CuttingDeviceImpl* device =
        printer_.getCuttingDevice({true, IMediaSystemStatus::HorizontalCutter0});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getName(), "HorizontalCutter0");
    EXPECT_EQ(device->getType().value, IMediaSystemStatus::CuttingDeviceTypeXAxis);
    EXPECT_EQ(device->getPhysicalLimits().minPageWidth, Length(25400.0, 100000.0));
    EXPECT_EQ(device->getCutterModules().size(), 2u);
    // The changing part of the device, that is state, severity, errors and the modules' own
    // snapshots, is read through a snapshot. Name, type and limits come from the device itself.
    IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot = device->getSnapshot();
    EXPECT_EQ(snapshot->getState().value, IMediaSystemStatus::CuttingDeviceStateOk);
    EXPECT_EQ(snapshot->getSeverity().value, ISeverityUserReportedStatus::Informative);
    ASSERT_EQ(snapshot->getErrors().size(), 1u);
    EXPECT_EQ(snapshot->getErrors()[0].customer, "C7");
    EXPECT_EQ(snapshot->getCutterModuleSnapshots().size(), 2u);
    device->deleteSnapshot(snapshot);
    EXPECT_EQ(linesWithText(lines, "Cutting device HorizontalCutter0 {"), 1u);
    EXPECT_EQ(linesWithText(lines, "\tcutter mod = "), 2u);

    RecordingMediaSubscriber subscriber;
    device->subscribe(&subscriber, Distance());
    struct Step {
        const char* what;
        std::string document;
        size_t notifications;
    };
    // A module's change is notified through the cutting device, once. A missing module collection
    // is no change and removes nothing, so the following step still meets both modules, the second
    // with severity "Error". The text "Foo" is reported once and is quiet when repeated, since the
    // unlisted status has been stored by then.
    const Step steps[] = {
        {"same document", first, 0},
        {"one module's severity",
         cuttingDevice("HorizontalCutter0", modules(cutterModule("CutterModule0", "Informative") +
                                                    cutterModule("CutterModule1", "Error"))),
         1},
        {"no module collection", cuttingDevice("HorizontalCutter0", ""), 0},
        {"module status outside the list, stored 0 before",
         cuttingDevice("HorizontalCutter0", modules(cutterModule("CutterModule0", "Informative", "Foo") +
                                                    cutterModule("CutterModule1", "Error"))),
         1},
        {"same again",
         cuttingDevice("HorizontalCutter0", modules(cutterModule("CutterModule0", "Informative", "Foo") +
                                                    cutterModule("CutterModule1", "Error"))),
         0},
    };
    for (const Step& step : steps) {
        // The subscriber keeps counting over all steps, so the difference to the count before the
        // read is what belongs to this step.
        const size_t before = subscriber.calls();
        lines = readLogged(step.document);
        EXPECT_EQ(subscriber.calls() - before, step.notifications) << step.what;
        EXPECT_EQ(linesWithText(lines, "Cutting device"), 0u) << step.what;
    }
    EXPECT_EQ(device->getCutterModules().size(), 2u);
    Tolvane::CuttingDeviceImpl::CutterModuleImpl* module0 = device->getCutterModule({true, CutterModule0});
    IMediaSystemStatus::ICutterModuleSnapshot* moduleSnapshot = module0->getSnapshot();
    EXPECT_EQ(moduleSnapshot->getUserReportedStatus().value, 0);
    // An unlisted module status is stored as 0 and marked as not valid. The flag has to be looked
    // at together with the value; the value alone does not say that the text was unknown.
    EXPECT_FALSE(moduleSnapshot->getUserReportedStatus().valid);
    module0->deleteSnapshot(moduleSnapshot);
    device->unsubscribe(&subscriber);
}

TEST_F(MediaSystemReaderTest, ADroppedModuleListedAgainIsTheSameModuleWithOneSnapshot) {
    auto document = [](const std::string& entries) {
        return cuttingDevice("VerticalCutter0", modules(entries));
    };
    read(document(cutterModule("CutterModule0", "Informative") +
                  cutterModule("CutterModule1", "Informative")));
    Tolvane::CuttingDeviceImpl* device =
        printer_.getCuttingDevice({true, IMediaSystemStatus::VerticalCutter0});
    ASSERT_NE(device, nullptr);
    // The pointer is kept across the next read, in which the module is no longer listed. It is
    // used later just for comparing addresses.
    Tolvane::CuttingDeviceImpl::CutterModuleImpl* module1 = device->getCutterModule({true, CutterModule1});
    // A collection that is present but shorter takes the second module out of the list. A
    // collection that is missing would leave the list as it was.
    read(document(cutterModule("CutterModule0", "Informative")));
    EXPECT_EQ(device->getCutterModules().size(), 1u);
    const auto lines = readLogged(
        document(cutterModule("CutterModule0", "Informative") + cutterModule("CutterModule1", "Warning")));
    EXPECT_EQ(linesWithText(lines, "ASSERT"), 0u);
    const std::vector<IMediaSystemStatus::ICutterModule*> listed = device->getCutterModules();
    ASSERT_EQ(listed.size(), 2u);
    // The returning module is the same object as before, not a second one with the same id.
    // Holders of the old pointer thus see the new values, and no duplicate assertion arises.
    EXPECT_EQ(listed[1], module1);
    IMediaSystemStatus::ICuttingDeviceSnapshot* snapshot = device->getSnapshot();
    size_t ofModule1 = 0;
    for (IMediaSystemStatus::ICutterModuleSnapshot* held : snapshot->getCutterModuleSnapshots()) {
        // The comparison adds 1 for a match and 0 otherwise. The expected total of 1 rules out
        // that the module kept its old snapshot and received a new one next to it when it came
        // back.
        ofModule1 += held->getId().value == CutterModule1;
    }
    device->deleteSnapshot(snapshot);
    EXPECT_EQ(ofModule1, 1u);
}

TEST_F(MediaSystemReaderTest, AnUnknownCuttingDeviceIdIsAssertedWithItsTextAndSkipped) {
    // "VerticalCutter1" converts to the unknown identifier, -1. The reader quotes the text of the
    // document in its message, because the converted value would no longer say what was sent.
    const auto lines =
        readLogged(cuttingDevice("VerticalCutter1", modules(cutterModule("CutterModule0", "Error"))));
    EXPECT_EQ(
        assertionsIn(lines, "qmowsRetrieval::addCuttingDevice_20: invalid CuttingDevice id VerticalCutter1"),
        1u);
    EXPECT_EQ(
        recordsIn(lines, "qmowsRetrieval::addCuttingDevice_20: invalid CuttingDevice id VerticalCutter1"),
        1u);
    // Nothing may be filed under the unknown identifier. If it were, all devices with unrecognised
    // ids would share a single entry.
    EXPECT_EQ(printer_.getCuttingDevice({true, IMediaSystemStatus::CuttingDeviceIdentifierUnknownByTLH}),
              nullptr);
}

// ---- the entry point ----

class MediaSystemEntryTest : public FakePrinterTest {};

// Each generation's root goes to its reader; the first generation's
// fixture also has a stacker.
TEST_F(MediaSystemEntryTest, TheRootKindDecidesTheReader) {
    struct Case {
        const char* what;
        std::string reply;
        int result;
        const char* line;
        bool checksStacker;
    };
    // The result is 0 when a reader took the document and 5 when there was none or its root was of
    // another kind. The log line tells apart which generation was used, and whether a wrong root
    // or no document at all was behind the 5.
    const Case cases[] = {
        {"generation 2", "{\"file\": \"mediasystem2.xml\"}", 0, "Using _qmows2ns__MediaSystem", false},
        {"another root", "{\"file\": \"devicestatus2.xml\"}", 5, "Unexpected MediaSystem object", false},
        {"no document", "{\"status\": 404}", 5, "Invalid or unknown MediaSystem object", false},
        {"generation 1", "{\"file\": \"mediasystem1.xml\"}", 0, "Using _qmowsns17__MediaSystem", true},
        {"another first-generation root", "{\"file\": \"devicestatus1.xml\"}", 5,
         "Unexpected MediaSystem object", true},
    };
    std::string routes;
    // Every case gets a path of its own, /M0, /M1 and so on, so one fake printer can serve them
    // all. The list must be complete before the printer is started with it.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        routes += (i > 0 ? "," : "") + route("GET /M" + std::to_string(i), cases[i].reply);
    }
    startPrinter(script(routes));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        // A new retrieval and a new printer for each case keep a drawer from an earlier success
        // from being counted in a later failure. The printer is given the address of the
        // retrieval, so it is declared after it and is destroyed first.
        qmowsRetrieval retrieval(address(), 2000000, 8080, false);
        Tolvane::Printer printer(address(), &retrieval, retrieval.getGetters());
        LogCapture capture;
        EXPECT_EQ(retrieval.updateMediaSystem("/M" + std::to_string(i)), c.result) << c.what;
        LogCapture::flushPending();
        EXPECT_TRUE(capture.contains(c.line)) << c.what;
        // Success and effect have to agree: the drawer exists and the cutter is enabled exactly
        // when the result is 0. A refused document must leave the model untouched.
        EXPECT_EQ(printer.getDrawer(1) != nullptr, c.result == 0) << c.what;
        EXPECT_EQ(printer.isCutterEnabled(), c.result == 0) << c.what;
        if (c.checksStacker) {
            EXPECT_EQ(printer.getOutputDevice({true, IMediaSystemTypes::OutputIdStacker}) != nullptr,
                      c.result == 0)
                << c.what;
        }
    }
}

// The drawers' list cap: a read keeps the first kMaxElements drawers and
// leaves the rest out with one warning; a read at the cap says nothing.
TEST_F(MediaSystemReaderTest, TheDrawersCapAndOnePastIt) {
    // The limit comes from the model's constant, while the expected warning spells out 10000.
    // Changing the constant therefore makes this test fail until the text is adapted.
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    const std::string warning = "Warning: drawers: more than 10000 elements, those past them are left out.";
    // The drawers have nothing but an Id, counted from 1, so the last id equals the number of
    // drawers. With one drawer too many, the one to be left out is the one numbered kCap + 1.
    auto drawers = [](size_t count) {
        std::string out;
        for (size_t id = 1; id <= count; ++id) {
            out += "<Drawer><Id>" + std::to_string(id) + "</Id></Drawer>";
        }
        return out;
    };
    // The longer list is read first, and both reads use the same printer. The second read thus
    // also checks that drawers already stored do not count towards the limit: a list exactly as
    // long as the cap gives no warning even though the model is full.
    for (const size_t count : {kCap + 1, kCap}) {
        SCOPED_TRACE(count);
        CountingLogSink warnings("more than 10000 elements", kLogWarning);
        read(mediaSystem(drawers(count)));
        LogCapture::flushPending();
        EXPECT_NE(printer_.getDrawer(static_cast<uint32_t>(kCap)), nullptr);
        EXPECT_EQ(printer_.getDrawer(static_cast<uint32_t>(kCap + 1)), nullptr);
        // One warning: its line, and the log's "(WARNING)" echo of it.
        EXPECT_EQ(warnings.count(warning), count > kCap ? 2u : 0u);
    }
}

}  // namespace
