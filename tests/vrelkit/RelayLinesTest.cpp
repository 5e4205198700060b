// The report lines of the client elements' relays and of the alert list's
// load, each as delivered whole: level, printer, category, column and text.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/ink/SlotGroupVrelImpl.h"
#include "vrelkit/PrinterVrel/ink/SlotVrelImpl.h"
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"
#include "vrelkit/core/VrelLinesSink.h"
#include "vrelkit/ink/InkRig.h"
#include "vrelkit/status/AlertsTestRig.h"

namespace {

using VrelLines = RecordingCallback<41>;
using Line = VrelLines::Line;

// A line as the client's callback gets it: the printer in parentheses, the
// category tag, the printer column of 21 characters, the text.
std::string delivered(const std::string& printer, const std::string& tag, const std::string& text) {
    std::string column = "(" + printer + ")";
    // Pads or cuts to exactly 21 characters, parentheses included: an empty printer gives the two
    // parentheses and 19 blanks, alertsURL gives 11 characters and 10 blanks. A longer name would
    // lose its end and the closing parenthesis.
    column.resize(21, ' ');
    return "(" + printer + ") " + tag + column + text;
}

// Does nothing when called, so it adds no line of its own to those the alert row expects.
class QuietAlertSubscriber : public IAlertVrel::IStatusSubscriber {
public:
    void onStatusChange(IAlertSnapshotVrel*) override {}
};

// Both rows can be converted, which gives the two equal counts in the load line. The relay row
// picks its alert by Head/x.
const std::vector<AlertRow> kTwoAlerts = {{"Ink/low_1", "Ink/low_%s", 1, 5, false},
                                          {"Head/x", "Head/x", 1, 5, false}};

// The lines come from a function and not from ready values, so each element is built inside the
// running test, when the fixture's sink exists.
struct RelayLineCase {
    const char* title;
    // Builds the element, then answers the lines of the one event tested.
    std::function<std::vector<Line>()> lines;
    std::vector<Line> expected;
    // gtest finds this by argument-dependent lookup when it prints a parameter; without it, a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const RelayLineCase& c, std::ostream* os) { *os << c.title; }
};

class RelayLineTest : public ::testing::TestWithParam<RelayLineCase>, protected VrelLinesSinkOf<VrelLines> {
protected:
    LogCapture core_;  // the core log, kept off standard output
};

TEST_P(RelayLineTest, WritesItsLineWithItsLevelAndCategory) {
    // Compares the complete list, so a second line from the same event fails as much as a wrong
    // one.
    EXPECT_EQ(GetParam().lines(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RelayLineTest,
    ::testing::Values(RelayLineCase{"ink slot relay",
                                    [] {
                                        // The rig is declared first and so outlives the wrapper,
                                        // which works on a core slot that the rig created.
                                        InkRig rig;
                                        Tolvane::SlotImpl* core = rig.addSlot(1, 7);
                                        Tolvane::SlotVrelImpl slot(core);
                                        SlotLevelSubscriber subscriber;
                                        slot.subscribe(&subscriber);
                                        // Throws away what construction and subscription wrote, so
                                        // that the next take holds the lines of the level change
                                        // alone.
                                        VrelLines::take();
                                        // Written to the core slot, not to the wrapper: the line
                                        // must come from the relay that passes the change on to
                                        // the client.
                                        InkRig::writeLevel(*core, Volume(2, 0));
                                        const std::vector<Line> got = VrelLines::take();
                                        // The subscriber is destroyed before the slot, being
                                        // declared after it, so it is removed first and the slot
                                        // never holds a dangling pointer.
                                        slot.unsubscribe(&subscriber);
                                        return got;
                                    },
                                    {{0, delivered("", "(Status)", "On ink status changed!!!")}}},
                      RelayLineCase{"slot group relay",
                                    [] {
                                        InkRig rig;
                                        Tolvane::SlotGroupImpl* core = rig.addGroup(7, {rig.addSlot(1, 7)});
                                        Tolvane::SlotGroupVrelImpl group(core);
                                        GroupLevelSubscriber subscriber;
                                        group.subscribe(&subscriber);
                                        VrelLines::take();
                                        // Only the group's own level is written, not that of the
                                        // slot inside it, so the single line expected is the
                                        // group's.
                                        InkRig::writeLevel(*core, Volume(2, 0));
                                        const std::vector<Line> got = VrelLines::take();
                                        group.unsubscribe(&subscriber);
                                        return got;
                                    },
                                    {{0, delivered("", "(Status)", "On ink group status changed!!!")}}},
                      RelayLineCase{"alert relay",
                                    [] {
                                        AlertsRig rig(kTwoAlerts);
                                        // Must come before the lookup: the list is loaded here,
                                        // and front on an empty result would be undefined.
                                        rig.observer.initAlerts();
                                        IAlertVrel* alert = rig.observer.alerts("Head/x").front();
                                        QuietAlertSubscriber subscriber;
                                        alert->subscribe(&subscriber);
                                        VrelLines::take();
                                        rig.updaterPass({"Head/x"});
                                        const std::vector<Line> got = VrelLines::take();
                                        // The alert was obtained from the observer, so its last
                                        // use comes before the observer is cleared.
                                        alert->unsubscribe(&subscriber);
                                        rig.observer.clear();
                                        return got;
                                    },
                                    {{0, delivered("", "(Alert )", "AlertVrel: on status changed!!!")}}},
                      RelayLineCase{
                          "alert list load",
                          [] {
                              AlertsRig rig(kTwoAlerts);
                              // Here the load itself is the event, so the lines are discarded
                              // before it and no subscriber is needed.
                              VrelLines::take();
                              rig.observer.initAlerts();
                              const std::vector<Line> got = VrelLines::take();
                              rig.observer.clear();
                              return got;
                          },
                          {{0, delivered("alertsURL", "(Alert )",
                                         "AlertsManagerObserverVrelImpl::initAlerts, total alerts found 2, "
                                         "converted 2")}}}),
    [](const ::testing::TestParamInfo<RelayLineCase>& info) { return "Row" + std::to_string(info.index); });

}  // namespace
