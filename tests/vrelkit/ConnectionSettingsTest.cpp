/*
 * Checks how the parameters a client supplies become the settings of a connection. A tree mask is
 * followed along two paths: enabledStatusTrees turns it into a set of status trees, and
 * toConnectionSettings turns the same mask into a resource mask with different bit positions. The
 * other fields are written over whatever the settings already hold, so several tests fill the
 * settings first to tell a copied value from one left alone. A zero or an empty text counts as a
 * value, while a null credential keeps the held one.
 */
#include "vrelkit/Connection/ConnectionSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSecrets.h"
#include "vrelkit/Connection/StatusTrees.h"
#include "zvtlhost/PrinterVrelHandle.h"

namespace {

// Walks the trees by index, so the names come out in the order of the enumeration. Expected lists
// must follow that order, not the order in which a client might think of the bits.
std::vector<std::string> treeNames(const StatusTreeSet& trees) {
    std::vector<std::string> names;
    for (int i = 0; i < kStatusTreeCount; ++i) {
        if (trees[static_cast<size_t>(i)]) {
            names.push_back(statusTreeName(static_cast<StatusTree>(i)));
        }
    }
    return names;
}

const std::vector<std::string> kAllTrees = {
    "DeviceStatus",   "MediaSystem", "Identification", "InkSystem",          "PaperListStatus",
    "JobQueueSystem", "Alerts",      "SignV1",         "PrinterMaintenance", "PrintheadsStatus"};

struct MaskCase {
    uint64_t treeMask;
    std::vector<std::string> trees;
    uint64_t resourceMask;
};

TEST(TreeMaskTest, EnablesTreesAndRenumbersResources) {
    // Bit 0 alone selects all the trees and gives resource 0x1. Otherwise each bit counts: 0x806
    // is 0x800, 0x4 and 0x2, giving three trees and resources 0x32. The five trees of 0x6E0 have
    // no resource bit, and 0x100 selects nothing. The upper 32 bits are ignored, so 0x100000001
    // acts like 0x1.
    const MaskCase cases[] = {
        {0x1, kAllTrees, 0x1},
        {0x806, {"DeviceStatus", "MediaSystem", "PrintheadsStatus"}, 0x32},
        {0x804, {"MediaSystem", "PrintheadsStatus"}, 0x30},
        {0x18, {"Identification", "InkSystem"}, 0xC},
        {0x6E0, {"PaperListStatus", "JobQueueSystem", "Alerts", "SignV1", "PrinterMaintenance"}, 0},
        {0x100, {}, 0},
        {0, {}, 0},
        {0xFFFFFFFF00000000ull, {}, 0},
        {0x100000001ull, kAllTrees, 0x1},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(treeNames(enabledStatusTrees(c.treeMask)), c.trees) << std::hex << c.treeMask;
        ConnectionParameters parameters;
        parameters.treeMask = c.treeMask;
        ConnectionSettings settings("");
        // Filled with ones first, so that an expected 0 proves the mask is replaced and not merely
        // combined with the old one.
        settings.resourceMask = 0xFF;
        toConnectionSettings(parameters, settings);
        EXPECT_EQ(settings.resourceMask, c.resourceMask) << std::hex << c.treeMask;
    }
}

TEST(ConnectionSettingsTest, DefaultsOfTheConstructor) {
    const ConnectionSettings s("h");
    EXPECT_EQ(s.url, "h");
    EXPECT_EQ(s.timeout, 10000000u);
    EXPECT_EQ(s.pollingTime, 5000u);
    EXPECT_EQ(s.securePort, 443u);
    EXPECT_EQ(s.fallbackPort, 8080u);
    // Zero only until parameters are applied: default parameters turn it into the mask of all
    // resources.
    EXPECT_EQ(s.resourceMask, 0u);
    EXPECT_TRUE(s.useTls);
    EXPECT_EQ(s.user, "");
    EXPECT_EQ(s.password, "");
}

TEST(ConnectionSettingsTest, CopiesEveryFieldOverTheDefaultsFromTheHandle) {
    PrinterVrelHandle handle;
    handle.connection.url = "10.0.0.7";
    handle.connection.timeout = 2000000;
    // Zero must arrive as zero and not be taken as unset, which would leave the constructor's
    // 5000.
    handle.connection.pollingTime = 0;
    handle.connection.fallbackPort = 80;
    handle.connection.securePort = 443;
    handle.connection.useTls = false;
    handle.connection.user = "admin";
    handle.connection.password = testsecrets::kPassword;
    handle.connection.skipWakeUp = true;

    ConnectionSettings s("");
    toConnectionSettings(handle.getConnectionParameters(), s);
    EXPECT_EQ(s.url, "10.0.0.7");
    EXPECT_EQ(s.timeout, 2000000u);
    EXPECT_EQ(s.pollingTime, 0u);
    EXPECT_EQ(s.fallbackPort, 80u);
    EXPECT_EQ(s.securePort, 443u);
    EXPECT_FALSE(s.useTls);
    EXPECT_EQ(s.user, "admin");
    EXPECT_EQ(s.password, testsecrets::kPassword);
}

// A record with only the address gives the library's defaults (every tree);
// a 0 the client sets is kept.
TEST(ConnectionSettingsTest, ARecordWithOnlyTheAddressGivesTheDefaultsAndAZeroIsKept) {
    ConnectionParameters parameters;
    parameters.url = "h";
    ConnectionSettings s("");
    toConnectionSettings(parameters, s);
    const ConnectionSettings defaults("h");
    EXPECT_EQ(s.url, defaults.url);
    EXPECT_EQ(s.timeout, defaults.timeout);
    EXPECT_EQ(s.pollingTime, defaults.pollingTime);
    EXPECT_EQ(s.securePort, defaults.securePort);
    EXPECT_EQ(s.fallbackPort, defaults.fallbackPort);
    EXPECT_EQ(s.useTls, defaults.useTls);
    // Compared with the constant and not with the defaults object, whose mask is 0: the full mask
    // comes from the default tree mask of the parameters.
    EXPECT_EQ(s.resourceMask, uint64_t{RLX_RESOURCE_ALL});
    EXPECT_EQ(treeNames(enabledStatusTrees(parameters.treeMask)), kAllTrees);
    EXPECT_FALSE(parameters.skipWakeUp);

    // The same settings are used again and still hold the non-zero values from above, so each zero
    // below shows that the field was overwritten.
    parameters.timeout = 0;
    parameters.pollingTime = 0;
    parameters.treeMask = 0;
    parameters.fallbackPort = 0;
    parameters.securePort = 0;
    parameters.useTls = false;
    toConnectionSettings(parameters, s);
    EXPECT_EQ(s.timeout, 0u);
    EXPECT_EQ(s.pollingTime, 0u);
    EXPECT_EQ(s.resourceMask, 0u);
    EXPECT_EQ(s.fallbackPort, 0u);
    EXPECT_EQ(s.securePort, 0u);
    EXPECT_FALSE(s.useTls);
}

// The first pair is what the client gives, the held pair is what the settings contain beforehand,
// and the expected pair is the result.
struct CredentialCase {
    const char* user;
    const char* password;
    const char* heldUser;
    const char* heldPassword;
    const char* expectedUser;
    const char* expectedPassword;
};

TEST(ConnectionSettingsTest, NullCredentialsKeepWhatIsHeld) {
    const char* const held = testsecrets::kPassword;
    const char* const given = testsecrets::kNewPassword;
    // User and password are decided separately. In the row with an empty user and a null password,
    // the user old is cleared while the held password stays.
    const CredentialCase cases[] = {
        {nullptr, nullptr, "", "", "", ""},           {"", "", "", "", "", ""},
        {nullptr, nullptr, "old", held, "old", held}, {"", nullptr, "old", held, "", held},
        {"u", given, "old", held, "u", given},
    };
    for (const CredentialCase& c : cases) {
        ConnectionParameters parameters;
        parameters.user = c.user;
        parameters.password = c.password;
        ConnectionSettings s("");
        s.user = c.heldUser;
        s.password = c.heldPassword;
        toConnectionSettings(parameters, s);
        EXPECT_EQ(s.user, c.expectedUser);
        EXPECT_EQ(s.password, c.expectedPassword);
    }
}

}  // namespace
