// The first-generation MediaSystem reader on small documents, with a real
// printer model behind the setters: the conversions of its closed lists (by
// name where the two generations' lists differ), properties and locales,
// the overall state and cutter setting, drawers and input devices, output
// devices and outbins, and the entry point against the fake printer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/FoldingStyle.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/root/Printer.h"
#include "soap10H.h"
#include "support/LogCapture.h"
#include "support/RecordingMediaSubscriber.h"
#include "ws/support/MediaReaderTestSupport.h"
#include "ws/support/WsRetrievalTestSupport.h"
#include "ws/support/WsTestSupport.h"

namespace {

using WebServiceHost::qmowsRetrieval;
using InputId = IMediaSystemTypes::InputId;

// Generation-1 roots declare their own namespace; the reader goes by local names.
const char kMediaNamespace[] = "urn:zvtlhost:qmows:v1:mediasystem";
// The common start of the converter's messages, with its trailing space. The tests append the
// rest, such as "status for drawer".
const char kNotValid[] = "Error: fromSchemaToTL in the Web Service system, not valid ";

// ---- conversions ----

TEST(MediaConversion10Test, CodesGiveTheModelValuesByNameAndUnlistedOnesAssertOnce) {
    SoapSession context(1000000);
    struct soap* soap = context.soap();
    const std::string printer = "printer-7";
    // The text's code through the binding's look-up, then the converter.
    auto code = [&](auto lookUp) {
        // The returned lambda outlives this call, so it holds copies of the pointer, the look-up
        // and the printer's name. The look-up function also settles which enum the code belongs
        // to, and with it which fromSchemaToTL overload runs.
        return [soap, lookUp, printer](const std::string& text) {
            return qmowsConverter::fromSchemaToTL(qmowsConverter::schemaCode(soap, text, lookUp), printer);
        };
    };
    auto value = [](auto convert) {
        // Widens the different enums to int64_t, so that one table can hold the expected values of
        // all of them.
        return [convert](const std::string& text) { return int64_t(convert(text).value); };
    };
    auto bits = [](auto convert) {
        // The same for status flags, whose result is a bit mask: JamDoorOpen gives 1 << 4, which
        // is 16. The first value of a list sets no bit at all, and an unlisted text gives bit 0.
        return [convert](const std::string& text) { return int64_t(convert(text).bits); };
    };
    // Each lambda has a type of its own. std::function gives them a common one, so that they can
    // stand in the convert field of the table below.
    const std::function<int64_t(const std::string&)> inputId =
        value(code(soap10::soap_s2qmowsns15__InputDeviceIdForUI));
    const std::function<int64_t(const std::string&)> outputId =
        value(code(soap10::soap_s2qmowsns15__OutputDeviceIdForUI));
    const std::function<int64_t(const std::string&)> outbinId =
        value(code(soap10::soap_s2qmowsns17__OutBinIdForUI));
    const std::function<int64_t(const std::string&)> system =
        value(code(soap10::soap_s2qmowsns17__MediaSystemStatusFlags));
    const std::function<int64_t(const std::string&)> installation =
        value(code(soap10::soap_s2qmowsns17__InstallationType));
    const std::function<int64_t(const std::string&)> outputType =
        value(code(soap10::soap_s2qmowsns17__OutputDeviceType));
    const std::function<int64_t(const std::string&)> locale =
        value(code(soap10::soap_s2qmowsns15__LanguageAndCountryType));
    const std::function<int64_t(const std::string&)> drawerBits =
        bits(code(soap10::soap_s2qmowsns17__DrawerStatusFlags));
    const std::function<int64_t(const std::string&)> inputBits =
        bits(code(soap10::soap_s2qmowsns17__InputDeviceStatusFlags));
    const std::function<int64_t(const std::string&)> deviceBits =
        bits(code(soap10::soap_s2qmowsns17__OutputDeviceStatusFlags));
    const std::function<int64_t(const std::string&)> outbinBits =
        bits(code(soap10::soap_s2qmowsns17__OutBinStatusFlags));
    const std::function<int64_t(const std::string&)> finishing =
        value(code(soap10::soap_s2qmowsns17__FolderFinishingUnitType));
    const std::function<int64_t(const std::string&)> config =
        value(code(soap10::soap_s2qmowsns17__FoldingStyleConfig));
    const std::function<int64_t(const std::string&)> titleBlock =
        value(code(soap10::soap_s2qmowsns17__FoldingStyleTitleBlockPosition));
    const std::function<int64_t(const std::string&)> edge = value(code(soap10::soap_s2qmowsns17__EdgeFirst));
    const std::function<int64_t(const std::string&)> face = value(code(soap10::soap_s2qmowsns17__FaceUpDown));
    struct Case {
        const char* what;
        std::string text;
        int64_t expected;
        std::function<int64_t(const std::string&)> convert;
        const char* unlisted;  // the message's end when the text is no schema value
    };
    // Values follow the name, not the position: FanFoldTray stands at position 5 but gives 7.
    // Matching is by exact case, so "roll3" is unlisted. The value for unlisted texts depends on
    // the list: 0 for the ids, -1 for the output type and the folding config, and -2 for locales
    // and title blocks, where -1 is already taken by the listed "Unknown" and "unknown".
    const Case cases[] = {
        {"input id", "Roll3", 5, inputId, nullptr},
        {"input id, case differs", "roll3", 0, inputId, "id for UI for input device"},
        {"input id, last", "Rigid", 12, inputId, nullptr},
        {"output id", "Stacker1", 2, outputId, nullptr},
        {"output id", "Stacker2", 3, outputId, nullptr},
        {"output id", "TakeUpReel", 7, outputId, nullptr},
        {"output id", "Folder1", 8, outputId, nullptr},
        {"output id, last", "GenericAccessory", 12, outputId, nullptr},
        {"output id, unlisted", "Folder5", 0, outputId, "id for UI for output device"},
        {"outbin id, fan-fold at position 5", "FanFoldTray", 7, outbinId, nullptr},
        {"outbin id, cross-fold at position 6", "CrossFoldTray", 6, outbinId, nullptr},
        {"outbin id, last", "PassThrough", 8, outbinId, nullptr},
        {"outbin id, second generation's name", "PassThroughTray", 0, outbinId, "id for UI for output bin"},
        {"media system", "Initializing", 2, system, nullptr},
        {"media system, unlisted", "initializing", 0, system, "status for media system"},
        {"installation", "ServiceInstallable", 3, installation, nullptr},
        {"output type", "Basket", 0, outputType, nullptr},
        {"output type, second generation's name", "bin", -1, outputType, "type for output device"},
        {"locale", "zh_CN", 11, locale, nullptr},
        {"locale, first", "Unknown", -1, locale, nullptr},
        {"locale, second generation only", "sv_SE", -2, locale, "status for locale"},
        {"drawer, first value", "NotInstalled", 0, drawerBits, nullptr},
        {"drawer", "JamDoorOpen", 1 << 4, drawerBits, nullptr},
        {"drawer, unlisted", "HalfOpen", 1, drawerBits, "status for drawer"},
        {"input status, last", "BadLengthPlots", 1 << 15, inputBits, nullptr},
        {"input status, second generation only", "CableDisconnected", 1, inputBits,
         "status for input device"},
        {"device status, last", "Detected", int64_t(1) << 29, deviceBits, nullptr},
        {"device status, second generation only", "JobWaitingPrintedPagesCollected", 1, deviceBits,
         "status for output device"},
        {"outbin status, last", "Disabled", 1 << 10, outbinBits, nullptr},
        {"outbin status, first", "NotInitialized", 0, outbinBits, nullptr},
        {"finishing unit, last", "tab-applicator", 3, finishing, nullptr},
        {"folding style config", "folder-selects", 2, config, nullptr},
        {"folding style config, unlisted", "x", -1, config, "folding style config for folder"},
        {"title block, unknown", "unknown", -1, titleBlock, nullptr},
        {"title block, last", "bottom-left", 3, titleBlock, nullptr},
        {"title block, unlisted", "Unknown", -2, titleBlock, "title block position for folder"},
        {"edge first, last", "size-dependent", 3, edge, nullptr},
        {"face, last", "face-down", 2, face, nullptr},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_EQ(c.convert(c.text), c.expected) << c.what << ": \"" << c.text << "\"";
        // Flushed before the lines are fetched, so that what this conversion logged is among them.
        LogCapture::flushPending();
        const std::vector<std::string> lines = capture.texts();
        // For a listed text the checks below look for the bare word "Error" with a count of 0, so
        // that any error line at all fails the row.
        const std::string message = std::string(kNotValid) + (c.unlisted != nullptr ? c.unlisted : "");
        const size_t expected = c.unlisted != nullptr ? 1 : 0;
        EXPECT_EQ(assertionsIn(lines, c.unlisted != nullptr ? message : "Error"), expected) << c.what;
        EXPECT_EQ(recordsIn(lines, c.unlisted != nullptr ? message : "Error"), expected) << c.what;
        // One message leaves two lines, the record and its assertion, and each names the printer
        // in parentheses.
        EXPECT_EQ(linesWithText(lines, "(" + printer + ")"), 2 * expected) << c.what;
    }
    // Locale codes beside the texts: 12 is zh_CN, 16 lies past the list.
    LogCapture capture;
    EXPECT_EQ(
        qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns15__LanguageAndCountryType>{12}, printer)
            .value,
        11);
    const OptionalEnum<ITolvane::Language> past =
        qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns15__LanguageAndCountryType>{16}, printer);
    // A code past the list still gives a result marked valid. What tells it apart is the value,
    // not the flag.
    EXPECT_TRUE(past.valid);
    EXPECT_EQ(past.value, ITolvane::LanguageNoValue);
    LogCapture::flushPending();
    EXPECT_EQ(recordsIn(capture.texts(), std::string(kNotValid) + "status for locale"), 1u);
}

TEST(MediaConversion10Test, VersatypesAndPropertiesFollowTheSecondGenerationsRules) {
    SoapSession context(1000000);
    struct Case {
        const char* type;
        const char* value;
        int32_t kind;
        std::string shown;  // Versatype::toString
        size_t assertions;
    };
    // Numbers are read leniently: "12abc" gives 12, an empty text gives 0, "-1" as unsigned 32-bit
    // wraps to 4294967295, and a number too large for 64 bits stops at the maximum,
    // 18446744073709551615. Booleans are strict: "yes" and an empty text leave the value empty
    // with one assertion, and so do a byte array and an unknown type name.
    const Case cases[] = {
        {"VersaBool", "1", Versatype::KindBool, "true", 0},
        {"VersaBool", "yes", Versatype::KindEmpty, "", 1},
        {"VersaBool", "", Versatype::KindEmpty, "", 1},
        {"VersaInt32", "12abc", Versatype::KindInt32, "12", 0},
        {"VersaInt32", "", Versatype::KindInt32, "0", 0},
        {"VersaUInt32", "-1", Versatype::KindUInt32, "4294967295", 0},
        {"VersaUInt64", "99999999999999999999", Versatype::KindUInt64, "18446744073709551615", 0},
        {"VersaDouble", "0.5", Versatype::KindDouble, "0.500000", 0},
        {"VersaString", " a ", Versatype::KindText, " a ", 0},
        {"VersaByteArray", "00ff", Versatype::KindEmpty, "", 1},
        {"Versa", "1", Versatype::KindEmpty, "", 1},
    };
    for (const Case& c : cases) {
        soap10::qmowsns15__Versatype value;
        value.Type = c.type;
        value.Value = c.value;
        LogCapture capture;
        const Versatype read = qmowsConverter::fromSchemaToTL(context.soap(), value, kPrinter);
        LogCapture::flushPending();
        EXPECT_EQ(read.kind, c.kind) << c.type << " " << c.value;
        // Empty values are judged by their kind alone; the shown column holds nothing for them.
        if (c.kind != Versatype::KindEmpty) {
            EXPECT_EQ(read.toString(), c.shown) << c.type << " " << c.value;
        }
        EXPECT_EQ(assertionsIn(capture.texts(), "not valid versatype"), c.assertions)
            << c.type << " " << c.value;
    }

    soap10::qmowsns15__PropertyCollection properties;
    // Sized up front because the properties below keep pointers to its elements. Growing it later
    // could move them, and it has to live until the conversion is done.
    std::vector<soap10::qmowsns15__Versatype> values(2);
    const char* const numbers[] = {"7", "8"};
    for (size_t i = 0; i < values.size(); ++i) {
        values[i].Type = "VersaInt32";
        values[i].Value = numbers[i];
        soap10::qmowsns15__Property property;
        // Both properties get the same key on purpose. Their names and values differ, so the test
        // can tell which one was kept.
        property.MapKey = "speed";
        property.Name = std::string("N-") + numbers[i];
        property.Versatype = &values[i];
        properties.Property.push_back(property);
    }
    LogCapture capture;
    PropertyMap map = qmowsConverter::fromSchemaToTL(context.soap(), properties, kPrinter);
    LogCapture::flushPending();
    // The first property wins, with value 7 and name N-7, and the second is dropped with one
    // assertion. The size is asserted first, because operator[] below would add a missing key
    // instead of failing.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map["speed"].value.asInt32(), 7);
    EXPECT_EQ(map["speed"].name, "N-7");
    EXPECT_EQ(
        assertionsIn(capture.texts(), "Error: fromSchemaToTL in the Web Service system, duplicated property"),
        1u);
}

// ---- document builders ----

std::string device(const std::string& tag, const std::string& id, const std::vector<std::string>& status,
                   const std::string& media) {
    // The printing id is the UI id with "P-" before it, so a test can see that the right one was
    // stored. The media part is pasted in as given: a case can fill the collection, leave it empty
    // or leave the element out, and the last two are told differently.
    return "<" + tag + "><IdForPrinting>P-" + id + "</IdForPrinting><IdForUI>" + id + "</IdForUI>" +
           flags(status) + "<InstallationType>BuiltIn</InstallationType>" + kAttributes +
           "<CompatibleOutputTypes><OutputType>Basket</OutputType><OutputType>Folder</OutputType>"
           "</CompatibleOutputTypes>" +
           media + "</" + tag + ">";
}

std::string roll(const std::string& id, const std::string& metres = "45") {
    // Two rolls of the same id differ only in the metres left, so a document with "44" changes
    // nothing but the remaining length.
    return device("Roll", id, {"Ready"},
                  "<LoadedMediaCollection>" + medium("Bond", metres) + "</LoadedMediaCollection>");
}

std::string drawer(int id, const std::vector<std::string>& status, const std::string& devices) {
    // Id, position and name all come from the one number, so drawer 2 is also found in the log as
    // "D2".
    return "<Drawer><Id>" + std::to_string(id) + "</Id><Position>" + std::to_string(id) +
           "</Position><Name>D" + std::to_string(id) + "</Name>" + flags(status) + "<InputDeviceCollection>" +
           devices + "</InputDeviceCollection></Drawer>";
}

std::string root(const std::string& children) {
    return "<qmowsns17:MediaSystem xmlns:qmowsns17=\"" + std::string(kMediaNamespace) + "\">" + children +
           "</qmowsns17:MediaSystem>";
}

std::string mediaSystem(const std::string& drawers, const std::string& flag = "Ready",
                        const std::string& settings = "<Settings/>") {
    // The drawer collection is written even when it is empty, and there is no output device
    // collection. Only the flag, the settings and the drawers vary.
    return root(settings + "<GlobalStatus><StatusFlag>" + flag +
                "</StatusFlag></GlobalStatus><DrawerCollection>" + drawers + "</DrawerCollection>");
}

std::string outbin(const std::string& id, const std::string& status, const std::string& media = "") {
    // With no media given, the restricted media element is left out altogether instead of being
    // written empty. The 914 mm and the 50 sheets are searched for as text by the test of
    // unreadable scalars, so they have to stay in this form.
    return "<OutBin><IdForPrinting>B-" + id + "</IdForPrinting><IdForUI>" + id + "</IdForUI>" +
           flags({status}) +
           "<InstallationType>BuiltIn</InstallationType><WorkingParameters><PaperWidthLimits>" +
           dimension("Min", "210", "mm") + dimension("Max", "914", "mm") +
           "</PaperWidthLimits><CapacityInSheets>50</CapacityInSheets></WorkingParameters>" +
           (media.empty() ? ""
                          : "<RestrictedCompatibleMediaCollection>" + media +
                                "</RestrictedCompatibleMediaCollection>") +
           "</OutBin>";
}

std::string outputDevice(const std::string& tag, const std::string& id, const std::string& outbins,
                         const std::string& locales = "<SupportedLocale>de_DE</SupportedLocale>") {
    // The locales are a raw fragment, so a caller can repeat one or give several.
    return "<" + tag + "><IdForPrinting>O-" + id + "</IdForPrinting><IdForUI>" + id + "</IdForUI>" +
           flags({"Ready"}) +
           "<InstallationType>UserInstallable</InstallationType><Identification><Manufacturer>M</"
           "Manufacturer>"
           "<Model>X</Model><PartNumber>P</PartNumber><SerialNumber>S</SerialNumber>" +
           locales + "</Identification><OutBins>" + outbins + "</OutBins></" + tag + ">";
}

std::string withOutputs(const std::string& devices) {
    // The empty settings element has to stay written exactly like this, because a later test finds
    // that text and replaces it.
    return root(
        "<Settings/><GlobalStatus><StatusFlag>Ready</StatusFlag></GlobalStatus><OutputDeviceCollection>" +
        devices + "</OutputDeviceCollection>");
}

class MediaSystem10ReaderTest : public MediaReaderTest {
protected:
    int read(const std::string& document) override {
        int type = 0;
        void* root = SoapBindings::readRoot(soap(), 1, document.data(), document.size(), type);
        // readRoot returns an untyped pointer, so the cast below is valid only after the type
        // number has been compared.
        if (root == nullptr || type != SOAP_TYPE_soap10_qmowsns17__MediaSystem) {
            ADD_FAILURE() << "not read: " << document;
            return -1;
        }
        const int result =
            retrieval_.updateMediaSystem_10(static_cast<soap10::qmowsns17__MediaSystem*>(root));
        // The document's tree is cleaned only after the update has read it. The root pointer is
        // not used beyond this point.
        retrieval_.session().cleanTreeContext();
        return result;
    }
};

// ---- top level ----

TEST_F(MediaSystem10ReaderTest, TheOverallStateDecidesWhetherTheRestIsRead) {
    int result = -1;
    auto lines = readLogged(mediaSystem(drawer(1, {"Installed"}, roll("Roll1")), "Initializing"), &result);
    // 4 is the answer for a system that is not ready. The state itself is stored, but drawer 1,
    // although present in the document, is not read.
    EXPECT_EQ(result, 4);
    EXPECT_EQ(printer_.getMediaSystemStatus().value, MediaSystemStatusInitializing);
    EXPECT_EQ(linesWithText(lines, "Warning: media system not fully initialized!"), 1u);
    EXPECT_EQ(printer_.getDrawer(1), nullptr);

    // An unlisted flag asserts, is stored as 0 and the read goes on.
    lines = readLogged(mediaSystem(drawer(1, {"Installed"}, roll("Roll1")), "Sleeping"), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(printer_.getMediaSystemStatus().value, MediaSystemStatusUnknownByTLH);
    // The fallback is stored as a proper value, not as a missing one.
    EXPECT_TRUE(printer_.getMediaSystemStatus().valid);
    EXPECT_EQ(assertionsIn(lines, std::string(kNotValid) + "status for media system"), 1u);
    EXPECT_NE(printer_.getDrawer(1), nullptr);

    // This document has no GlobalStatus at all. The read still returns 0, but nothing else is
    // taken from it, not even the cutter setting that stands before the drawers.
    lines = readLogged(root("<Settings><CutterEnabled>true</CutterEnabled></Settings><DrawerCollection>" +
                            drawer(2, {}, roll("Roll2")) + "</DrawerCollection>"),
                       &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(assertionsIn(lines, "Error: WS didn't return a Media System object!"), 1u);
    EXPECT_EQ(printer_.getDrawer(2), nullptr);
    EXPECT_FALSE(printer_.isCutterEnabled());
}

TEST_F(MediaSystem10ReaderTest, CutterFlagFollowsAPresentSettingAndStaysWhenItIsAbsent) {
    // The steps run in order on the same printer: the second one names no cutter setting and has
    // to find the "true" left by the first.
    const char* const steps[][2] = {
        {"<Settings><CutterEnabled>true</CutterEnabled></Settings>", "true"},
        {"<Settings/>", "true"},
        {"<Settings><CutterEnabled>false</CutterEnabled></Settings>", "false"},
    };
    for (const auto& step : steps) {
        read(mediaSystem("", "Ready", step[0]));
        // One side is a std::string, so that the texts are compared and not two pointers.
        EXPECT_EQ(printer_.isCutterEnabled() ? "true" : "false", std::string(step[1])) << step[0];
    }
    // Settings, drawers and output devices are all missing here, and each has its own line, so the
    // read goes on past every gap.
    const auto lines = readLogged(root("<GlobalStatus><StatusFlag>Ready</StatusFlag></GlobalStatus>"));
    EXPECT_EQ(linesWithText(lines, "Error: no global media system settings"), 1u);
    EXPECT_EQ(linesWithText(lines, "Warning: no drawer in printer set"), 1u);
    EXPECT_EQ(linesWithText(lines, "Error: no output device in printer set"), 1u);
}

// ---- drawers and input devices ----

TEST_F(MediaSystem10ReaderTest, ANewDrawerIsCreatedWithItsDevicesAndAKnownOneNotifiesOnlyWhatChanged) {
    // The sheet is written before the roll, yet the model is expected to list the roll first, so
    // the order of its devices is not that of the document.
    const std::string first = mediaSystem(
        drawer(2, {"Installed"},
               device("Sheet", "ManualSheet", {"NoMedia"}, "<LoadedMediaCollection/>") + roll("Roll1")));
    const auto created = readLogged(first);
    Tolvane::DrawerImpl* model = printer_.getDrawer(2);
    ASSERT_NE(model, nullptr);
    const std::vector<IMediaSystemStatus::IInputDevice*> devices = model->getInputDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->getType().value, IMediaSystemTypes::InputTypeRoll);
    EXPECT_EQ(devices[1]->getType().value, IMediaSystemTypes::InputTypeSheet);
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll1)->getIdForPrn(), "P-Roll1");
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll1)->getInstallationType().value,
              IMediaSystemTypes::InstallationTypeBuiltIn);
    Length maxWidth, minWidth;
    input(IMediaSystemTypes::InputIdRoll1)->getPaperLimits(maxWidth, minWidth);
    EXPECT_EQ(maxWidth, Length(25400.0, 1118000.0));
    // Lengths are held in microns: the 45 metres of the roll become 45 000 000.
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdRoll1).length, Length(25400.0, 45000000.0));
    EXPECT_EQ(statusOf(IMediaSystemTypes::InputIdRoll1).bits, uint64_t(1) << 3);
    // The list of supported outputs is reached through the implementation's snapshot class, hence
    // the cast below. The list is copied into a local object, because the snapshot goes back to
    // its device before the list is checked.
    IMediaSystemStatus::IInputDeviceSnapshot* snapshot =
        input(IMediaSystemTypes::InputIdRoll1)->getSnapshot();
    const Tolvane::InputDeviceImpl::OutputTypeList outputs =
        static_cast<Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl*>(snapshot)->getSupportedOutput();
    input(IMediaSystemTypes::InputIdRoll1)->deleteSnapshot(snapshot);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[1].value, IMediaSystemTypes::OutputDeviceTypeFolder);
    // Both device blocks close before the drawer's block opens; nothing is
    // a change of a known element.
    size_t drawerOpen = created.size(), closings = 0;
    // The closings are added after the header check in each round, so at the drawer's header the
    // count covers only the lines above it. Two are expected there and three in all, so the last
    // one follows the header.
    for (size_t i = 0; i < created.size(); ++i) {
        if (created[i].find("Drawer D2 {") != std::string::npos) {
            drawerOpen = i;
            EXPECT_EQ(closings, 2u);
        }
        // A closing line names the device block, ends in '}' and holds neither '{' nor a tab. The
        // search comes first, so back() is never called on an empty line.
        closings += created[i].find("(InDev )") != std::string::npos && created[i].back() == '}' &&
                    created[i].find('{') == std::string::npos && created[i].find('\t') == std::string::npos;
    }
    // Also shows that the check inside the loop ran, since it is skipped when no header is found.
    EXPECT_LT(drawerOpen, created.size());
    EXPECT_EQ(closings, 3u);
    EXPECT_EQ(linesWithText(created, "changed! (printer "), 0u);
    EXPECT_EQ(linesWithText(created, "ASSERT"), 0u);

    RecordingMediaSubscriber drawerSubscriber, rollSubscriber;
    // Subscribed after the first read, so that the creation is not among the recorded calls.
    model->subscribe(&drawerSubscriber, Distance());
    input(IMediaSystemTypes::InputIdRoll1)->subscribe(&rollSubscriber, Distance());
    struct Step {
        const char* what;
        std::string document;
        std::vector<std::string> drawerCalls;
        std::vector<std::string> rollCalls;
        const char* header;
    };
    const std::string sheet = device("Sheet", "ManualSheet", {"NoMedia"}, "<LoadedMediaCollection/>");
    // The steps build on each other, because every document is compared with what the one before
    // left in the model. From 45 to 44 metres only the roll's subscriber is called. A roll that is
    // new to a known drawer is neither added nor announced. The open drawer reaches only the
    // drawer's subscriber.
    const Step steps[] = {
        {"same document", first, {}, {}, nullptr},
        {"remaining length",
         mediaSystem(drawer(2, {"Installed"}, sheet + roll("Roll1", "44"))),
         {},
         {"input"},
         "Input device changed! (printer "},
        {"an unknown roll in the known drawer",
         mediaSystem(drawer(2, {"Installed"}, sheet + roll("Roll1", "44") + roll("Roll3"))),
         {},
         {},
         nullptr},
        {"drawer open",
         mediaSystem(drawer(2, {"Installed", "Open"}, sheet + roll("Roll1", "44"))),
         {"drawer"},
         {},
         "Drawer changed! (printer "},
    };
    for (const Step& step : steps) {
        // The recorders keep every call since they were subscribed, so the counts taken here mark
        // where this step's calls begin.
        const size_t drawerBefore = drawerSubscriber.calls(), rollBefore = rollSubscriber.calls();
        const auto lines = readLogged(step.document);
        // Each list is fetched once, so that the iterators below belong to the same vector.
        const std::vector<std::string> drawerKinds = drawerSubscriber.kinds(),
                                       rollKinds = rollSubscriber.kinds();
        EXPECT_EQ(std::vector<std::string>(drawerKinds.begin() + drawerBefore, drawerKinds.end()),
                  step.drawerCalls)
            << step.what;
        EXPECT_EQ(std::vector<std::string>(rollKinds.begin() + rollBefore, rollKinds.end()), step.rollCalls)
            << step.what;
        EXPECT_EQ(linesWithText(lines, "changed! (printer "), step.header != nullptr ? 1u : 0u) << step.what;
        if (step.header != nullptr) {
            EXPECT_EQ(linesWithText(lines, std::string(step.header) + kPrinter + ")"), 1u) << step.what;
        }
        EXPECT_EQ(linesWithText(lines, "ASSERT"), 0u) << step.what;
    }
    // Roll3 was in one of the documents, but a known drawer keeps the devices it was created with.
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll3), nullptr);
    EXPECT_EQ(model->getInputDevices().size(), 2u);
    // The recorders are local and the printer belongs to the fixture, so they have to be taken off
    // before they go out of scope.
    model->unsubscribe(&drawerSubscriber);
    input(IMediaSystemTypes::InputIdRoll1)->unsubscribe(&rollSubscriber);
}

TEST_F(MediaSystem10ReaderTest, ADeviceWithoutMediumIsInitializingUnlessItSaysNoMedia) {
    const uint64_t ready = 1 << 3, notActive = 1 << 6, noMedia = 1 << 1, initializing = 1 << 4;
    // Without a medium the whole status is replaced by initializing: Ready and Printing are both
    // lost. A status that contains NoMedia is kept as it is, so NoMedia with NotActive stays 2 |
    // 64, which is 66.
    const std::vector<MissingMediaCase> cases = {
        {"ready and printing, empty collection",
         {"Ready", "Printing"},
         "<LoadedMediaCollection/>",
         initializing,
         1},
        {"not active: still asserted", {"NotActive", "Ready"}, "<LoadedMediaCollection/>", initializing, 1},
        {"no media", {"NoMedia", "NotActive"}, "<LoadedMediaCollection/>", noMedia | notActive, 0},
        {"ready with a medium",
         {"Ready"},
         "<LoadedMediaCollection>" + medium("Bond", "3") + "</LoadedMediaCollection>",
         ready,
         0},
    };
    expectMissingMedia(cases, [](int id, const MissingMediaCase& c) {
        // The id goes into both the drawer and the roll, so each case creates a device of its own
        // and does not meet the state of an earlier one.
        return mediaSystem(drawer(id, {}, device("Roll", "Roll" + std::to_string(id), c.status, c.media)));
    });

    const std::string two =
        "<LoadedMediaCollection>" + medium("Film", "2") + medium("Bond", "7") + "</LoadedMediaCollection>";
    // Of two loaded media the last one is kept, here Bond with 7 metres, which is 7 000 000
    // microns.
    read(mediaSystem(drawer(7, {}, device("Roll", "Roll", {"Ready"}, two))));
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdRoll).medium, "Bond");
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdRoll).length, Length(25400.0, 7000000.0));

    // Here the collection element itself is missing, which brings two assertions. The device is
    // created all the same, with an empty medium.
    const auto lines = readLogged(mediaSystem(drawer(8, {}, device("Sheet", "Tray2", {"Ready"}, ""))));
    EXPECT_EQ(assertionsIn(lines, "Error: no loaded media provided for non empty input device!"), 1u);
    EXPECT_EQ(assertionsIn(lines, "Error: loaded media not set in input device!"), 1u);
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdTray2).medium, "");
}

TEST_F(MediaSystem10ReaderTest, MissingElementsAreToldAndTheReadGoesOn) {
    // Has only a UI id and a medium. It lacks the printing id, the installation type, the
    // attributes and the compatible outputs.
    const std::string bare = "<Roll><IdForUI>Roll4</IdForUI><LoadedMediaCollection>" + medium("Bond", "1") +
                             "</LoadedMediaCollection></Roll>";
    // Has attributes, but its minimum width has no unit and the margins are missing. Its list of
    // compatible outputs is present though empty, and only one assertion about missing outputs is
    // expected for the two rolls.
    const std::string noUnit =
        "<Roll><IdForUI>Roll5</IdForUI><Attributes><WidthLimits><Min><Value>1</Value></Min>" +
        dimension("Max", "2", "mm") +
        "</WidthLimits></Attributes><CompatibleOutputTypes/><LoadedMediaCollection>" + medium("Bond", "1") +
        "</LoadedMediaCollection></Roll>";
    const auto lines =
        readLogged(mediaSystem("<Drawer><Name>no id</Name><InputDeviceCollection>" + roll("Roll6") +
                               "</InputDeviceCollection></Drawer>" + drawer(3, {}, bare + noUnit)));
    EXPECT_EQ(assertionsIn(lines, "Error: drawer without Id in media system!"), 1u);
    // A drawer without an id is skipped together with everything in it.
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll6), nullptr);
    EXPECT_EQ(assertionsIn(lines, "Error: attributes not set in new input device!"), 1u);
    EXPECT_EQ(assertionsIn(lines, "Error: compatible outputs not set in input device!"), 1u);
    EXPECT_EQ(linesWithText(lines, "Warning: attribute Margins not set in new input device"), 1u);
    // The bare roll has no installation type; the other has a length without unit.
    EXPECT_EQ(assertionsIn(lines, std::string(kNotValid) + "type for installation"), 2u);
    EXPECT_EQ(
        assertionsIn(lines, "Error: fromDimensionToMicrons in the Web Service system, not valid unit format"),
        1u);
    ASSERT_NE(input(IMediaSystemTypes::InputIdRoll4), nullptr);
    ASSERT_NE(input(IMediaSystemTypes::InputIdRoll5), nullptr);
    Length maxWidth, minWidth;
    input(IMediaSystemTypes::InputIdRoll5)->getPaperLimits(maxWidth, minWidth);
    // The length without a unit reads as 0, and its neighbour is still read: 2 mm gives 2000
    // microns.
    EXPECT_EQ(minWidth.value, 0.0);
    EXPECT_EQ(maxWidth, Length(25400.0, 2000.0));
    EXPECT_EQ(input(IMediaSystemTypes::InputIdRoll4)->getIdForPrn(), "");
}

TEST_F(MediaSystem10ReaderTest, DevicesWithoutIdShareTheUnknownKeyAndTheReadGoesOn) {
    // There is no IdForUI, so the roll is filed under the unknown id.
    const std::string noId = "<Roll><IdForPrinting>first</IdForPrinting><LoadedMediaCollection>" +
                             medium("Bond", "1") + "</LoadedMediaCollection></Roll>";
    std::string second = noId;
    // The 5 is the length of "first". The two rolls differ only in their printing id, which shows
    // below which one stayed.
    second.replace(second.find("first"), 5, "second");
    const std::string bins = "<OutBins>" + outbin("Bin1", "Ready") + "</OutBins>";
    // Each group is followed by an element with a proper id, Roll2 in the next drawer and the
    // Basket after the two stackers, to show that the read is not ended by the clash.
    const auto lines = readLogged(
        root("<Settings/><GlobalStatus><StatusFlag>Ready</StatusFlag></GlobalStatus><DrawerCollection>" +
             drawer(1, {}, noId + second) + drawer(2, {}, roll("Roll2")) +
             "</DrawerCollection><OutputDeviceCollection><Stacker>" + bins + "</Stacker><Stacker>" + bins +
             "</Stacker>" + outputDevice("Basket", "Basket", outbin("Bin1", "Ready")) +
             "</OutputDeviceCollection>"));
    // One assertion for each of the two rolls, although they end up as a single device.
    EXPECT_EQ(assertionsIn(lines, std::string(kNotValid) + "id for UI for input device"), 2u);
    ASSERT_NE(input(IMediaSystemTypes::InputIdUnknownByTLH), nullptr);
    // The second is the same device, read again, not a second one.
    EXPECT_EQ(input(IMediaSystemTypes::InputIdUnknownByTLH)->getIdForPrn(), "first");
    EXPECT_EQ(printer_.getDrawer(1)->getInputDevices().size(), 1u);
    EXPECT_NE(input(IMediaSystemTypes::InputIdRoll2), nullptr);
    // The stackers have no id either and share the unknown key of the output devices in the same
    // way.
    EXPECT_NE(printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdUnknownByTLH}), nullptr);
    EXPECT_NE(printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdBasket}), nullptr);
}

// ---- output devices and outbins ----

TEST_F(MediaSystem10ReaderTest, ANewOutputDeviceIsCreatedWithItsOutbinsAndNothingNotified) {
    const auto lines = readLogged(withOutputs(outputDevice(
        "Stacker", "Stacker1", outbin("Bin1", "Ready", media({"A", "B"})) + outbin("FanFoldTray", "Empty"),
        "<SupportedLocale>de_DE</SupportedLocale><SupportedLocale>de_DE</"
        "SupportedLocale><SupportedLocale>zh_CN</SupportedLocale>")));
    // The schema's name Stacker1 is found in the model under OutputIdStacker.
    Tolvane::OutputDeviceImpl* device = printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdStacker});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getType().value, IMediaSystemTypes::OutputDeviceTypeStacker);
    EXPECT_EQ(device->getIdForPrn(), "O-Stacker1");
    EXPECT_EQ(device->getIdentification()->getManufacturer(), "M");
    // The document has no vendor element, which reads as an empty text and not as an error.
    EXPECT_EQ(device->getIdentification()->getVendor(), "");
    std::vector<OptionalEnum<ITolvane::Language>> locales;
    device->getIdentification()->getSupportedLocales(locales);
    // de_DE was given twice and is kept once. The order of the document stays, so zh_CN, value 11,
    // comes second.
    ASSERT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales[0].value, ITolvane::LanguageDeDE);
    EXPECT_EQ(locales[1].value, 11);
    Tolvane::OutbinImpl* bin1 = device->getOutbin({true, IMediaSystemTypes::OutbinIdBin1});
    ASSERT_NE(bin1, nullptr);
    IMediaSystemStatus::IOutbin::IWorkingParameters* parameters = bin1->getWorkingParameters();
    EXPECT_EQ(parameters->getRestrictedCompatibleMedia(), "A,B");
    EXPECT_EQ(parameters->getCapacityInSheets(), 50);
    // The element is absent from the outbin, and an absent flag reads as false.
    EXPECT_FALSE(parameters->getCollectsFacingUp());
    EXPECT_NE(device->getOutbin({true, IMediaSystemTypes::OutbinIdFanFoldTray}), nullptr);
    IMediaSystemStatus::IOutputDeviceSnapshot* snapshot = device->getSnapshot();
    // Needed only as an argument of getStatus; what is written to it is not looked at.
    PropertyMap unused;
    EXPECT_EQ(snapshot->getStatus(unused).bits, uint64_t(1) << 3);
    EXPECT_EQ(outbinStatuses(snapshot).size(), 2u);
    // The snapshot goes back to the device it came from, after its last use.
    device->deleteSnapshot(snapshot);
    EXPECT_EQ(linesWithText(lines, "changed! (printer "), 0u);
    EXPECT_EQ(linesWithText(lines, "ASSERT"), 0u);
    // Asserted because back() on an empty vector is undefined. The last line is expected to close
    // the device's block.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("}"), std::string::npos);
    EXPECT_NE(lines.back().find("(OutDev)"), std::string::npos);
}

TEST_F(MediaSystem10ReaderTest, AKnownOutputDeviceIsNotifiedOnceForEachChange) {
    // Lets one thing change at a time: the status of Bin2 or the media of Bin1.
    auto document = [](const std::string& bin2Status, const std::vector<std::string>& bin1Media) {
        return withOutputs(outputDevice(
            "Stacker", "Stacker", outbin("Bin1", "Ready", media(bin1Media)) + outbin("Bin2", bin2Status)));
    };
    // Creates the device, so that every step below meets a known one.
    read(document("Empty", {"A", "B"}));
    // Each step is compared with the state left by the one before. The media are compared without
    // regard to order, so going from A, B to B, A notifies nobody, while A, C does.
    const std::vector<NotificationStep> steps = {
        {"same document", document("Empty", {"A", "B"}), 0},
        {"one outbin full, nothing else", document("FullOfMedia", {"A", "B"}), 1},
        {"same again", document("FullOfMedia", {"A", "B"}), 0},
        {"one outbin jammed, nothing else", document("Jammed", {"A", "B"}), 1},
        {"media reordered", document("Jammed", {"B", "A"}), 0},
        {"another medium", document("Jammed", {"A", "C"}), 1},
    };
    // A fatal failure inside the helper only leaves the helper; the wrapper ends this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(readNotifying(IMediaSystemTypes::OutputIdStacker, steps));
}

// A decimal, a boolean and an integer that are no values of their kind (in
// Bin1 and the settings): each reads 0 or false with its line, the rest is
// read.
TEST_F(MediaSystem10ReaderTest, AScalarThatIsNoValueOfItsKindLosesOnlyItself) {
    auto document = [](const std::string& cutter) {
        std::string text = withOutputs(
            outputDevice("Stacker", "Stacker3", outbin("Bin1", "Ready") + outbin("Bin2", "Ready")));
        // 11 is the length of "<Settings/>".
        text.replace(text.find("<Settings/>"), 11,
                     "<Settings><CutterEnabled>" + cutter + "</CutterEnabled></Settings>");
        return text;
    };
    // Sets the flag first, so that the false checked at the end must come from the unreadable
    // "yes" and not from the initial state.
    read(document("true"));
    ASSERT_TRUE(printer_.isCutterEnabled());
    std::string text = document("yes");
    // The search finds the first match, and Bin1 stands before Bin2, so only Bin1 is altered.
    const size_t width = text.find("<Value>914<");  // Bin1's widest paper
    ASSERT_NE(width, std::string::npos);
    // 11 characters are replaced, the length of "<Value>914<"; for the capacity on the next line
    // it is 21.
    text.replace(width, 11, "<Value>wide<");
    text.replace(text.find("<CapacityInSheets>50<"), 21, "<CapacityInSheets>fifty<");
    LogCapture log;
    ASSERT_EQ(read(text), 0);
    LogCapture::flushPending();
    EXPECT_EQ(log.count("Error: qmowsRetrieval::updateMediaSystem_10. Invalid boolean value for "
                        "Settings/CutterEnabled: \"yes\""),
              2u);  // the line and its echo
    EXPECT_EQ(
        log.count("Error: qmowsConverter::fromDimensionToMicrons. Invalid decimal value for Dimension/Value: "
                  "\"wide\""),
        2u);
    EXPECT_EQ(log.count("Error: qmowsRetrieval::updateMediaSystem_10. Invalid integer value for "
                        "WorkingParameters/CapacityInSheets: \"fifty\""),
              2u);
    // An unreadable setting turns the flag off, whereas an absent one leaves it as it was.
    EXPECT_FALSE(printer_.isCutterEnabled());
    // Bin1 has lost its width and its capacity, both 0 now. Bin2 keeps 914 mm, held as 914000
    // microns, and 50 sheets.
    expectOutbinWorking(IMediaSystemTypes::OutputIdStacker3,
                        {{IMediaSystemTypes::OutbinIdBin1, false, 0.0, 0},
                         {IMediaSystemTypes::OutbinIdBin2, false, 914000.0, 50}});
}

TEST_F(MediaSystem10ReaderTest, OutputDevicesOfMixedKindsAreCreatedAndLoggedInDocumentOrder) {
    // The shared check gets the first generation's two builders: one makes a device from an entry,
    // the other wraps the devices into a document.
    expectOutputDevicesInDocumentOrder(
        [](const OutputEntry& entry) { return outputDevice(entry.tag, entry.id, outbin("Bin1", "Ready")); },
        withOutputs);
}

TEST_F(MediaSystem10ReaderTest, EachKindOfEntryGivesItsTypeAndTheDevicesAreReadInDocumentOrder) {
    const auto lines =
        readLogged(withOutputs(outputDevice("Folder", "Folder1", outbin("CrossFoldTray", "Ready")) +
                               outputDevice("Basket", "Basket", outbin("Bin1", "Ready")) +
                               outputDevice("Stacker", "Stacker3", outbin("Bin1", "Ready"))));
    struct Case {
        IMediaSystemTypes::OutputId id;
        IMediaSystemTypes::OutputDeviceType type;
    };
    // The element name decides the type, and the model calls a Basket a Bin.
    const Case cases[] = {
        {IMediaSystemTypes::OutputIdFolder, IMediaSystemTypes::OutputDeviceTypeFolder},
        {IMediaSystemTypes::OutputIdBasket, IMediaSystemTypes::OutputDeviceTypeBin},
        {IMediaSystemTypes::OutputIdStacker3, IMediaSystemTypes::OutputDeviceTypeStacker},
    };
    for (const Case& c : cases) {
        Tolvane::OutputDeviceImpl* device = printer_.getOutputDevice({true, c.id});
        ASSERT_NE(device, nullptr) << c.id;
        EXPECT_EQ(device->getType().value, c.type) << c.id;
    }
    // The outbin must hang under the folder, the device whose element held it.
    EXPECT_NE(printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdFolder})
                  ->getOutbin({true, IMediaSystemTypes::OutbinIdCrossFoldTray}),
              nullptr);
    // The size of the log stands for "not seen yet", which the helper below also uses to keep only
    // the first line that names a device.
    size_t basket = lines.size(), stacker = lines.size(), folder = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        auto first = [&](size_t& at, const char* id) {
            if (at == lines.size() && lines[i].find(id) != std::string::npos) {
                at = i;
            }
        };
        first(basket, "O-Basket");
        first(stacker, "O-Stacker3");
        first(folder, "O-Folder1");
    }
    // The three comparisons form a chain. The last one shows that the stacker was found, and with
    // it the two that must come before it.
    EXPECT_LT(folder, basket);
    EXPECT_LT(basket, stacker);
    EXPECT_LT(stacker, lines.size());
}

// ---- folders ----

std::string foldingStyle(const std::string& name) {
    // Only the name varies. The style gives finishing units 0 and 3, and has neither an id nor a
    // face-up or face-down setting; the folder test checks what is stored for each of these.
    return "<FoldingStyle><Name>" + name +
           "</Name><Config>user-defined</Config><TitleBlockPosition>upper-right</TitleBlockPosition>"
           "<TitleBlockSize>" +
           dimension("Width", "190", "mm") + dimension("Length", "297", "mm") +
           "</TitleBlockSize><PostProcessingNeeded>false</PostProcessingNeeded><FinishingsApplicable>"
           "<FinishingUnitId>0</FinishingUnitId><FinishingUnitId>3</FinishingUnitId></FinishingsApplicable>"
           "<CompatibleOutbins><OutbinId>FanFoldTray</OutbinId></CompatibleOutbins></FoldingStyle>";
}

// The usual folder status. An empty text in its place leaves the whole element out, which is not
// the same as giving 0 tabs.
const char kTabs[] = "<FolderStatus><RemainingTabs>40</RemainingTabs></FolderStatus>";

std::string folder(const std::string& styles, const std::string& maxPacket = "300",
                   const std::string& tabs = kTabs, const std::string& binStatus = "Ready") {
    std::string device = outputDevice("Folder", "Folder", outbin("FanFoldTray", binStatus));
    // Puts the properties and the status just before the device's closing tag, so they become its
    // last children.
    device.insert(
        device.rfind("</Folder>"),
        "<FolderProperties><PhysicalLimits>" + dimension("MinPacketWidth", "200", "mm") +
            dimension("MaxPacketWidth", maxPacket, "mm") + dimension("MinCrossFoldLength", "210", "mm") +
            dimension("MaxCrossFoldLength", "1200", "mm") + dimension("MaxMarginWidth", "20", "mm") +
            "<MinInterPageTimeInMs>500</MinInterPageTimeInMs></PhysicalLimits><FinishingUnitCollection>"
            "<FinishingUnit><Id>1</Id><Name>tab-applicator</Name></FinishingUnit></FinishingUnitCollection>"
            "<FoldingStyleCollection>" +
            styles +
            "<SupportsCustomFoldingStyle>true</SupportsCustomFoldingStyle></FoldingStyleCollection>"
            "<DiagnosticCollection><Diagnostic><Id>2</Id><Name>belt</Name></Diagnostic>"
            "</DiagnosticCollection></FolderProperties>" +
            tabs);
    return withOutputs(device);
}

TEST_F(MediaSystem10ReaderTest, AFolderStoresItsPropertiesAtOnceAndIsNotifiedForStylesAndTabs) {
    auto lines = readLogged(folder(foldingStyle("Z")));
    EXPECT_EQ(linesWithText(lines, "ASSERT"), 0u);
    Tolvane::OutputDeviceImpl* device = printer_.getOutputDevice({true, IMediaSystemTypes::OutputIdFolder});
    ASSERT_NE(device, nullptr);
    // Holds what the model has at this moment, so it has to be fetched again after every step
    // below.
    FolderProperties held = propertiesOf(IMediaSystemTypes::OutputIdFolder);
    EXPECT_EQ(held.maxPacketWidth, Length(25400.0, 300000.0));
    EXPECT_EQ(held.minInterPageTimeInMs, 500u);
    ASSERT_EQ(held.finishingUnits.size(), 1u);
    EXPECT_EQ(held.finishingUnits[0].type.value, IMediaSystemTypes::FolderFinishingUnitTabApplicator);
    ASSERT_EQ(held.diagnostics.size(), 1u);
    EXPECT_EQ(held.diagnostics[0].name, "belt");
    EXPECT_TRUE(held.supportsCustomFoldingStyle);
    ASSERT_EQ(held.foldingStyles.size(), 1u);
    const FoldingStyle& style = held.foldingStyles[0];
    // The document gives the style no id, and 99999 is what is stored then.
    EXPECT_EQ(style.id, 99999);
    EXPECT_EQ(style.name, "Z");
    EXPECT_EQ(style.config.value, IMediaSystemTypes::FolderFoldingStyleConfigUserDefined);
    EXPECT_EQ(style.titleBlockPosition.value, IMediaSystemTypes::FolderTitleBlockPositionUpperRight);
    // The document calls this side Length, 297 mm; the model keeps it as the height.
    EXPECT_EQ(style.titleBlockHeight, Length(25400.0, 297000.0));
    // True because the style lists unit 0 and does not list unit 1.
    EXPECT_TRUE(style.finishingUnit0Without1);
    EXPECT_TRUE(style.finishingUnit3Applicable);
    EXPECT_FALSE(style.finishingUnit2Applicable);
    EXPECT_EQ(style.compatibleOutbin.value, IMediaSystemTypes::OutbinIdFanFoldTray);
    // The document says nothing about the face, so it stays unknown.
    EXPECT_EQ(style.outputFaceUpDown.value, IMediaSystemTypes::OutputFaceUpDownUnknown);
    EXPECT_EQ(tabsOf(IMediaSystemTypes::OutputIdFolder), 40);

    RecordingMediaSubscriber subscriber;
    // Subscribed after the folder was created, so only the steps below are counted.
    device->subscribe(&subscriber, Distance());
    struct Step {
        const char* what;
        std::string document;
        size_t notifications;
        double maxPacketMicrons;
        size_t styles;
        int32_t tabs;
    };
    // The steps run in order on one folder. New physical limits are stored without a notification,
    // while a further style or a changed tab count brings one. A missing folder status alone
    // changes nothing, and the 39 tabs stay. When an outbin jams in the same document, the folder
    // is updated and notified, and the missing status then reads as 0 tabs.
    const Step steps[] = {
        {"same document", folder(foldingStyle("Z")), 0, 300000.0, 1, 40},
        {"physical limits alone: stored, silently", folder(foldingStyle("Z"), "400"), 0, 400000.0, 1, 40},
        {"one more folding style", folder(foldingStyle("Z") + foldingStyle("Y"), "400"), 1, 400000.0, 2, 40},
        {"fewer tabs",
         folder(foldingStyle("Z") + foldingStyle("Y"), "400",
                "<FolderStatus><RemainingTabs>39"
                "</RemainingTabs></FolderStatus>"),
         1, 400000.0, 2, 39},
        {"no folder status, nothing else", folder(foldingStyle("Z") + foldingStyle("Y"), "400", ""), 0,
         400000.0, 2, 39},
        {"no folder status, an outbin jammed",
         folder(foldingStyle("Z") + foldingStyle("Y"), "400", "", "Jammed"), 1, 400000.0, 2, 0},
    };
    for (const Step& step : steps) {
        readNotifying(subscriber, step.document, step.notifications, step.what);
        held = propertiesOf(IMediaSystemTypes::OutputIdFolder);
        // The limits are checked after every step, the silent ones too, to show that storing does
        // not depend on notifying.
        EXPECT_EQ(held.maxPacketWidth.value, step.maxPacketMicrons) << step.what;
        EXPECT_EQ(held.foldingStyles.size(), step.styles) << step.what;
        EXPECT_EQ(tabsOf(IMediaSystemTypes::OutputIdFolder), step.tabs) << step.what;
    }
    device->unsubscribe(&subscriber);

    // A folder without properties is read on and brings one assertion.
    lines = readLogged(withOutputs(outputDevice("Folder", "Folder2", outbin("Bin1", "Ready"))));
    EXPECT_EQ(assertionsIn(lines, "Error: folder properties not set in folder device!"), 1u);
}

// ---- the entry point ----

class MediaSystem10EntryTest : public FakePrinterTest {};

TEST_F(MediaSystem10EntryTest, TheWalkReadsTheTreeUntilItIsReadyAndHearsAChangedRollOnce) {
    // The two documents differ only in Roll2, 45 metres against 44, so a call to Roll1's
    // subscriber would be a false notification.
    const std::string ready = mediaSystem(drawer(1, {"Installed"}, roll("Roll1") + roll("Roll2")));
    const std::string changed = mediaSystem(drawer(1, {"Installed"}, roll("Roll1") + roll("Roll2", "44")));
    // Each of the four updates below takes one discovery reply, with revisions 1, 1, 2 and 2. The
    // tree has three bodies: the first is not ready, the second answers the repeated request for
    // revision 1, and the third belongs to revision 2.
    startPrinter(
        script(bodies(kDiscoveryRoute,
                      {discovery1({{"MediaSystem", "/ms", 1}}), discovery1({{"MediaSystem", "/ms", 1}}),
                       discovery1({{"MediaSystem", "/ms", 2}}), discovery1({{"MediaSystem", "/ms", 2}})}) +
               "," + bodies("GET /ms", {mediaSystem("", "Initializing"), ready, changed})));
    qmowsRetrieval retrieval(address(), 2000000, 8080, true);
    // Limits the walk to the media system, the one tree the script offers.
    retrieval.applyTreeMask(qmowsRetrieval::MaskMediaSystem);
    Tolvane::Printer printer(address(), &retrieval, retrieval.getGetters());

    // Not initialised: not read, so the first poll is not complete and the
    // same revision is asked for again.
    EXPECT_FALSE(retrieval.update(true));
    EXPECT_EQ(printer.getDrawer(1), nullptr);
    EXPECT_TRUE(retrieval.update(true));
    // Asserted, because the subscriptions below go through the pointer.
    ASSERT_NE(printer.getInputDevice({true, IMediaSystemTypes::InputIdRoll2}), nullptr);

    RecordingMediaSubscriber roll1, roll2;
    printer.getInputDevice({true, IMediaSystemTypes::InputIdRoll1})->subscribe(&roll1, Distance());
    printer.getInputDevice({true, IMediaSystemTypes::InputIdRoll2})->subscribe(&roll2, Distance());
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(roll2.kinds(), std::vector<std::string>{"input"});
    EXPECT_EQ(roll1.calls(), 0u);
    // The same revision once more: the tree is not asked for again.
    EXPECT_TRUE(retrieval.update(false));
    size_t treeRequests = 0;
    for (const auto& request : printer_.requests()) {
        treeRequests += request.path == "/ms";
    }
    // One request for the tree that was not ready, one for its repeat and one for revision 2. The
    // fourth update finds revision 2 already read.
    EXPECT_EQ(treeRequests, 3u);
    EXPECT_EQ(roll2.calls(), 1u);
    // The recorders were declared after the printer and are destroyed before it, so it must not
    // keep them.
    printer.getInputDevice({true, IMediaSystemTypes::InputIdRoll1})->unsubscribe(&roll1);
    printer.getInputDevice({true, IMediaSystemTypes::InputIdRoll2})->unsubscribe(&roll2);
}

}  // namespace
