// The media-system reader with the core log silenced: the model and its
// notifications are as with the log on, and no log record is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WS/transport/SoapBindings.h"
#include "printer/core/CoreLog.h"
#include "soap20H.h"
#include "support/LogCapture.h"
#include "support/RecordingMediaSubscriber.h"
#include "ws/support/MediaReaderTestSupport.h"

namespace {

// Drives the media-system reader with small hand-made documents while the log threshold stands one
// above the error level, so error records are held back too. Each read goes through the parser
// into the fixture's printer model, and what the reader reports depends on the difference from the
// document read just before. The order of the reads is therefore part of each test: one checks the
// notifications of a chain of changes, the other lowers the threshold between two reads and
// compares the logged lines.
const int kSilent = kLogError + 1;

std::string roll(const std::string& id, const std::string& metres) {
    return "<Roll><IdForPrinting>P-" + id + "</IdForPrinting><IdForUI>" + id + "</IdForUI>" +
           flags({"ready"}) +
           "<UserReportedStatus>Ok</UserReportedStatus><InstallationType>BuiltIn</InstallationType>" +
           kAttributes + "<CompatibleOutputTypes><OutputType>bin</OutputType></CompatibleOutputTypes>" +
           "<LoadedMediaCollection>" + medium("Bond", metres) + "</LoadedMediaCollection></Roll>";
}

// One drawer with Roll1 and Roll2; Roll1's remaining length and the
// drawer's flags vary.
std::string document(const std::string& roll1Metres, const std::vector<std::string>& drawerFlags) {
    return "<MediaSystem><Settings/><GlobalStatus><StatusFlag>ready</StatusFlag></GlobalStatus>"
           "<DrawerCollection><Drawer><Id>1</Id><Position>1</Position><Name>D1</Name>" +
           flags(drawerFlags) + "<InputDeviceCollection>" + roll("Roll1", roll1Metres) + roll("Roll2", "45") +
           "</InputDeviceCollection></Drawer></DrawerCollection></MediaSystem>";
}

class MediaSystemSilencedLogTest : public MediaReaderTest {
protected:
    int read(const std::string& text) override {
        int type = 0;
        void* root = SoapBindings::readRoot(soap(), 2, text.data(), text.size(), type);
        // A null root or another document type would make the cast below invalid, so both end the
        // read with a failure.
        if (root == nullptr || type != SOAP_TYPE_soap20_qmows2ns__MediaSystem) {
            ADD_FAILURE() << "not read: " << text;
            return -1;
        }
        return retrieval_.updateMediaSystem_20(static_cast<soap20::qmows2ns__MediaSystem*>(root));
    }
    // Neighbouring documents differ in known parts: a to b in Roll1's length, b to c in the
    // drawer's flags, c to d in both, and d back to a in the length alone. The expected
    // notifications follow from these differences.
    const std::string a_ = document("45", {"installed"});
    const std::string b_ = document("44", {"installed"});
    const std::string c_ = document("44", {"installed", "open"});
    const std::string d_ = document("43", {"installed"});
};

TEST_F(MediaSystemSilencedLogTest, ChangesNotifyAsBeforeAndNoRecordIsMade) {
    struct Step {
        const std::string& text;
        std::vector<std::string> kinds;  // notifications of the drawer and Roll1, in order
    };
    LogCapture capture(kSilent);
    size_t made = coreLogRecordsMade();
    // Read before subscribing: the roll must exist to be subscribed to, and its creation must not
    // count as a change.
    read(a_);
    ASSERT_NE(input(IMediaSystemTypes::InputIdRoll1), nullptr);
    RecordingMediaSubscriber subscriber;
    const Distance unit;
    printer_.getDrawer(1)->subscribe(&subscriber, unit);
    input(IMediaSystemTypes::InputIdRoll1)->subscribe(&subscriber, unit);

    const std::vector<Step> steps = {
        {a_, {}}, {b_, {"input"}}, {b_, {}}, {c_, {"drawer"}}, {d_, {"input", "drawer"}}, {a_, {"input"}},
    };
    size_t step = 0;
    for (const Step& s : steps) {
        // The subscriber gathers over all steps, so only the entries past this index belong to the
        // step.
        const size_t before = subscriber.kinds().size();
        read(s.text);
        const std::vector<std::string> kinds = subscriber.kinds();
        EXPECT_EQ(std::vector<std::string>(kinds.begin() + static_cast<long>(before), kinds.end()), s.kinds)
            << "step " << step;
        ++step;
    }
    LogCapture::flushPending();
    EXPECT_EQ(coreLogRecordsMade(), made);
    EXPECT_TRUE(capture.take().empty());
    // The last read was a_, whose 45 metres come back as 45000000 micrometres, with 25400 of them
    // to the inch.
    EXPECT_EQ(mediaOf(IMediaSystemTypes::InputIdRoll1).length, Length(25400.0, 45000000.0));

    // The subscriber is a local and goes before the fixture's printer, which must not keep a
    // pointer to it.
    printer_.getDrawer(1)->unsubscribe(&subscriber);
    input(IMediaSystemTypes::InputIdRoll1)->unsubscribe(&subscriber);
}

// The first changed tree (a roll and its drawer) after the threshold is lowered logs its block whole:
// the same lines as the same change read with the log on throughout.
TEST_F(MediaSystemSilencedLogTest, AThresholdLoweredBetweenTwoReadsLogsTheNextBlockWhole) {
    CoreLogSink::setThreshold(kSilent);
    read(a_);
    read(c_);
    read(a_);
    const std::vector<std::string> afterSilence = readLogged(c_);
    // Going back to a_ makes the next read the same a-to-c change as the one logged after the
    // silence.
    readLogged(a_);
    const std::vector<std::string> reference = readLogged(c_);
    EXPECT_EQ(afterSilence, reference);
    EXPECT_EQ(linesWithText(afterSilence, std::string("Input device changed! (printer ") + kPrinter + ")"),
              1u);
    EXPECT_EQ(linesWithText(afterSilence, std::string("Drawer changed! (printer ") + kPrinter + ")"), 1u);
    // Keeps the equality above from passing on two nearly empty lists.
    EXPECT_GT(afterSilence.size(), 10u);
}

}  // namespace
