// Input identifiers from the devices' types and presence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/InputDeviceBase.h"
#include "support/LogCapture.h"

namespace {

// Fills the inherited device array straight from (type, present) pairs, so the test can run the
// base class's numbering on any mix of devices. Each row then checks the roll count, the assigned
// ids and the captured log.
class Devices : public LegacyHost::InputDeviceBase {
public:
    // type 0 roll, 1 tray, 2 sheet, others rigid; present as status 0xC00.
    Devices(const std::vector<std::pair<int, bool>>& entries) {
        deviceCount_ = static_cast<int32_t>(entries.size());
        devices_.reset(new Tolvane::InputDeviceAbridgedImpl[entries.size()]);
        for (size_t i = 0; i < entries.size(); ++i) {
            devices_[i].setType({true, entries[i].first});
            devices_[i].setStatus(entries[i].second ? 0xC00 : 0x400);
            // Ids start at 0, which is also what the rows expect for a device past its type's
            // limit.
            devices_[i].setInputId({true, 0});
        }
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (int32_t i = 0; i < deviceCount_; ++i) {
            out.push_back(devices_[static_cast<size_t>(i)].getInputId().value);
        }
        return out;
    }
};

TEST(InputIdAssignmentTest, FromTypesAndPresence) {
    // Roll ids depend on presence: one present and one absent give 2 and 4, while three present
    // give 3, 4, 5. Of seven present rolls the last keeps id 0, yet rollCount is still 7.
    struct Row {
        std::vector<std::pair<int, bool>> devices;
        std::vector<int> ids;
        int rollCount;
        std::string assertion;
    } rows[] = {
        {{{0, true}, {0, false}}, {2, 4}, 1, ""},
        {{{0, true}, {0, true}, {0, true}}, {3, 4, 5}, 3, ""},
        {{{0, false}}, {2}, 0, ""},
        {{{1, true}, {1, false}}, {10, 11}, 0, ""},
        {{{1, true}, {1, true}, {1, true}}, {10, 11, 0}, 0, "Error: tray ID out of limits!!!"},
        {{{2, true}, {3, true}, {0, true}}, {9, 12, 2}, 1, ""},
        {{{0, true}, {0, true}, {0, true}, {0, true}, {0, true}, {0, true}, {0, true}},
         {3, 4, 5, 6, 7, 8, 0},
         7,
         "Error: roll ID out of limits!!!"},
    };
    for (const Row& row : rows) {
        // A new capture for each row keeps an earlier row's assertion from failing the check for
        // none below.
        LogCapture log;
        Devices devices(row.devices);
        EXPECT_EQ(devices.getRollCount(), row.rollCount);
        devices.assignInputIds();
        EXPECT_EQ(devices.ids(), row.ids);
        // Pending lines must arrive before the log is searched, or the absence check could pass
        // too early.
        LogCapture::flushPending();
        EXPECT_TRUE(log.contains("InputDeviceBase::getRollCount = " + std::to_string(row.rollCount)));
        if (!row.assertion.empty()) {
            EXPECT_TRUE(log.contains("TLAssert, ASSERTION FAILED: "));
            EXPECT_TRUE(log.contains("(ASSERT) "));
            EXPECT_TRUE(log.contains(row.assertion));
        } else {
            EXPECT_FALSE(log.contains("ASSERT"));
        }
    }
}

}  // namespace
