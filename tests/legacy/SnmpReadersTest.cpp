// The readers against an SNMP agent: community choice, device status,
// identification and input devices. Each case picks its table by community.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "legacy/SNMPDeviceStatus.h"
#include "legacy/SNMPIdentification.h"
#include "legacy/SNMPInputDevices.h"
#include "legacy/SNMPSession.h"
#include "support/TestSecrets.h"
#include "tests/legacy/LegacyAgentFixture.h"

namespace {

using namespace legacy_test;

// The type tags are the BER numbers, 2 for INTEGER and 4 for OCTET STRING; with "4x" the value is
// given as hex digits, so bytes such as 00 and 01 can be part of it.
SnmpRecord integer(const std::string& oid, int value) {
    return SnmpRecord{oid, "2", std::to_string(value)};
}
SnmpRecord text(const std::string& oid, const std::string& value) {
    return SnmpRecord{oid, "4", value};
}
SnmpRecord hex(const std::string& oid, const std::string& value) {
    return SnmpRecord{oid, "4x", value};
}

std::vector<SnmpRecord> identificationTexts() {
    return {text(privateOid("1.1.3.1"), "xxZV-1234"), text(privateOid("1.1.3.2"), "xxZV Neva 500"),
            hex(privateOid("1.1.3.3"), "41424301"), text(privateOid("1.1.3.6"), "xxv1.2")};
}

struct MediaDevice {
    int type;  // as read: 2 roll, 1 tray, 4 manual sheet
    int width;
    int height;
    int mediaStatus;
    // extra and name count only for their type and value; addDevice puts in the object id. As
    // whole records they can also carry a type the reader does not expect, such as an integer for
    // a name.
    SnmpRecord extra;
    SnmpRecord name;
};

void addDevice(std::vector<SnmpRecord>& table, int n, const MediaDevice& d) {
    table.push_back(integer(inputOid(n, ".17"), d.type));
    table.push_back(text(inputOid(n, ".20"), "xxInput " + std::to_string(n)));
    // The copy lets one record serve several devices: zero and paper have an empty oid of their
    // own, and each device needs a different one.
    SnmpRecord name = d.name;
    name.oid = inputOid(n, ".4");
    table.push_back(name);
    table.push_back(integer(inputOid(n, ".10"), d.width));
    table.push_back(integer(inputOid(n, ".11"), d.height));
    table.push_back(integer(mediaStatusOid(n), d.mediaStatus));
    SnmpRecord extra = d.extra;
    extra.oid = inputOid(n, ".16");
    table.push_back(extra);
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned, since a negative char would give a negative index into
    // digits. 'A' is 0x41 and becomes "41".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class SnmpReadersTest : public AgentFixture<SnmpReadersTest> {
public:
    static SnmpTables tables() {
        SnmpTables t;
        // "public" answers 2 and the "read" community 5, so the status a reader returns shows
        // which community it used.
        t["public"] = {integer(kDeviceStatus, 2)};
        t[testsecrets::community("read")] = {integer(kDeviceStatus, 5)};
        for (int status = 1; status <= 6; ++status) {
            t[testsecrets::community("status-") + std::to_string(status)] = {integer(kDeviceStatus, status)};
        }
        t[testsecrets::community("status-text")] = {text(kDeviceStatus, "running")};
        for (int code = 2; code <= 14; ++code) {
            std::vector<SnmpRecord> table = identificationTexts();
            table.push_back(integer(privateOid("1.1.1.41"), code));
            t[testsecrets::community("ident-") + std::to_string(code)] = table;
        }
        t[testsecrets::community("ident-nowidth")] = identificationTexts();
        t[testsecrets::community("ident-textwidth")] = identificationTexts();
        t[testsecrets::community("ident-textwidth")].push_back(text(privateOid("1.1.1.41"), "wide"));

        t[testsecrets::community("indev4")] = {integer(kDeviceStatus, 2)};
        for (int n = 1; n <= 4; ++n) {
            t[testsecrets::community("indev4")].push_back(integer(inputOid(n, ".17"), n == 4 ? 4 : 2));
        }
        t[testsecrets::community("types224")] = {
            integer(inputOid(1, ".17"), 2), integer(inputOid(2, ".17"), 2), integer(inputOid(3, ".17"), 4)};

        const SnmpRecord zero = integer("", 0);
        // The explicit length 12 keeps the zero byte and "rest"; built from the literal alone, the
        // string would end after "ABpaper". The reader drops "AB" and stops at the zero, which
        // leaves "paper".
        const SnmpRecord paper = hex("", hexOf(std::string("ABpaper\0rest", 12)));
        std::vector<SnmpRecord>& media = t[testsecrets::community("media")];
        // The order matters: device n here is checked against entry n of the rows in
        // InputDeviceMedia. This one has a negative width, which comes out as -1 with 1 unit per
        // inch instead of being scaled.
        addDevice(media, 1, {2, -5, 1440, 0, zero, paper});
        // Of these 2000 name bytes the reader keeps 1023, and without the leading "AB" that leaves
        // 1021.
        addDevice(media, 2, {2, 720, 0, 18, zero, text("", "AB" + std::string(1998, 'n'))});
        addDevice(media, 3, {2, 100, 100, 6, integer("", 1), paper});
        // Text in place of the extra number costs one logged failure, while the other values of
        // the device are still used.
        addDevice(media, 4, {2, 1, 1, 2, text("", "busy"), paper});
        addDevice(media, 5, {2, 2147483647, 7200, 10, zero, text("", "AB")});
        addDevice(media, 6, {2, 0, 0, 6, zero, integer("", 7)});

        std::vector<SnmpRecord>& failing = t[testsecrets::community("indev-fail")];
        addDevice(failing, 1, {2, 720, 720, 0, zero, paper});
        addDevice(failing, 2, {2, 720, 720, 0, zero, paper});
        // remove_if only moves the kept records to the front; erase then cuts off the tail.
        // Without its height, device 2 fails as a whole in a version-1 request, while device 1
        // stays complete.
        failing.erase(std::remove_if(failing.begin(), failing.end(),
                                     [](const SnmpRecord& r) { return r.oid == inputOid(2, ".11"); }),
                      failing.end());
        t[testsecrets::community("noinputs")] = {integer(kDeviceStatus, 2)};
        return t;
    }

    // The session lives only for this call, so each caller starts from the settings it has just
    // stored. status starts invalid and at 99, a value no test expects, so an update that left it
    // alone would be noticed.
    OptionalEnum<AbridgedPrinterStatus> readStatus(uint32_t& uncertain, bool& result) {
        LegacyHost::SNMPSession session(address(), kTimeout);
        OptionalEnum<AbridgedPrinterStatus> status(false, 99);
        uncertain = 99;
        result = LegacyHost::SNMPDeviceStatus(&session).update(status, uncertain);
        return status;
    }
};

// is_empty throws for a path that does not exist, so the folder must have been created before.
bool folderEmpty(const std::string& path) {
    return std::filesystem::is_empty(path);
}

TEST_F(SnmpReadersTest, CommunityFromSettings) {
    // net-snmp must neither read nor write files of the user.
    const std::string home = root() + "/home";
    const std::string persistent = root() + "/persistent";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(persistent);
    const char* oldHome = getenv("HOME");
    // The text is copied before setenv, which may invalidate the pointer from getenv.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    setenv("SNMP_PERSISTENT_DIR", persistent.c_str(), 1);

    const std::string read = testsecrets::community("read");
    // A missing and an empty value are treated alike: the reader falls back to "public", gets 2
    // (running) and stores that name. A stored name is used as it is and leads to 5 (down).
    struct Row {
        const char* stored;  // null: no value at all
        int expectedStatus;
        std::string storedAfter;
    } rows[] = {
        {nullptr, AbridgedPrinterStatusRunning, "public"},
        {"", AbridgedPrinterStatusRunning, "public"},
        {read.c_str(), AbridgedPrinterStatusDown, read},
    };
    useCommunity("public");
    for (const Row& row : rows) {
        // Starts each row without a store; otherwise the first row would find the "public" stored
        // above rather than no value.
        std::filesystem::remove(registryPath());
        if (row.stored != nullptr) {
            useCommunity(row.stored);
        }
        // Taken after the row's own store and before the read, so that a difference can only come
        // from the reader.
        const std::string before = fileContent();
        uint32_t uncertain = 0;
        bool result = false;
        EXPECT_EQ(readStatus(uncertain, result).value, row.expectedStatus)
            << (row.stored ? row.stored : "(none)");
        EXPECT_TRUE(result);
        EXPECT_EQ(readRegistryValue(registryKeyPath(), "CommunityName"), row.storedAfter);
        if (row.storedAfter == read) {
            EXPECT_EQ(fileContent(), before) << "a stored community is not written again";
        }
    }
    EXPECT_EQ(countMessage(takeLines(), "Unable to Set Registry Key SNMP Community Name"), 0u);

    // A store that cannot be written: the default is used all the same.
    const std::string plain = root() + "/plain";
    std::ofstream(plain) << "x";
    // The parent of this path is a regular file, so no registry file can be created there,
    // whatever rights the user has.
    setenv("ZVTLHOST_REGISTRY", (plain + "/registry").c_str(), 1);
    uint32_t uncertain = 0;
    bool result = false;
    EXPECT_EQ(readStatus(uncertain, result).value, AbridgedPrinterStatusRunning);
    EXPECT_EQ(countMessage(takeLines(), "Unable to Set Registry Key SNMP Community Name"), 1u);

    EXPECT_TRUE(folderEmpty(home));
    EXPECT_TRUE(folderEmpty(persistent));
    unsetenv("SNMP_PERSISTENT_DIR");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SnmpReadersTest, DeviceStatus) {
    // Success and certainty are separate: 1 and 4 are read successfully but set uncertain to 1,
    // while a failure returns false with status 3 and uncertain 0. An empty line leaves the
    // messages of that row unchecked.
    struct Row {
        std::string community;
        int status;
        uint32_t uncertain;
        bool result;
        std::string line;
        int level;
    } rows[] = {
        {testsecrets::community("status-1"), 2, 1, true, "Device status is unknown(1).", 0},
        {testsecrets::community("status-2"), 0, 0, true, "", 0},
        {testsecrets::community("status-3"), 2, 0, true, "", 0},
        {testsecrets::community("status-4"), 2, 1, true, "Device status is testing(4).", 0},
        {testsecrets::community("status-5"), 1, 0, true, "", 0},
        {testsecrets::community("status-6"), 3, 0, false,
         "Update device status is returning an unknown value: 6", 2},
        {testsecrets::community("status-text"), 3, 0, false, "Device status OID failed!!!", 2},
        // No table for this community: the agent stays silent.
        {testsecrets::community("silent"), 3, 0, false, "Update device status failed: SNMP++ Get Error: 0",
         2},
    };
    for (const Row& row : rows) {
        useCommunity(row.community);
        uint32_t uncertain = 99;
        bool result = !row.result;
        const OptionalEnum<AbridgedPrinterStatus> status = readStatus(uncertain, result);
        EXPECT_TRUE(status.valid) << row.community;
        EXPECT_EQ(status.value, row.status) << row.community;
        EXPECT_EQ(uncertain, row.uncertain) << row.community;
        EXPECT_EQ(result, row.result) << row.community;
        // Taken on every row, also when no line is expected, so that messages of one row are not
        // counted in the next.
        const auto lines = takeLines();
        if (!row.line.empty()) {
            EXPECT_EQ(countMessage(lines, row.line, row.level), 1u) << row.community;
        }
    }
}

TEST_F(SnmpReadersTest, Identification) {
    // Widths in 1/25400 inch, indexed by code - 2: code 4 gives 914400, which is 36 inches. The
    // list is not sorted, and 431800 stands in it twice, for codes 2 and 9.
    const double widths[] = {431800, 609600, 914400, 1066800, 1524000, 1625600,
                             279400, 431800, 558800, 863600,  1117600, 1016000};
    for (int code = 2; code <= 14; ++code) {
        useCommunity(testsecrets::community("ident-") + std::to_string(code));
        LegacyHost::SNMPSession session(address(), kTimeout);
        RecordingIdentificationSetter setter;
        LegacyHost::SNMPIdentification(&session).update(&setter, false);
        ASSERT_EQ(setter.calls.size(), 1u) << code;
        const auto& call = setter.calls[0];
        EXPECT_EQ(call.model, "ZV Neva 500");
        EXPECT_EQ(call.text1, "ZV-1234");
        // The byte 01 is not printable, so all four bytes come back as hex pairs and no leading
        // characters are dropped.
        EXPECT_EQ(call.text2, "41 42 43 01");
        EXPECT_EQ(call.text3, "v1.2");
        EXPECT_EQ(call.width.unitsPerInch, 25400.0) << code;
        // The condition also keeps code 14 from reading index 12, one past the last width.
        EXPECT_EQ(call.width.value, code <= 13 ? widths[code - 2] : -1.0) << code;
        EXPECT_EQ(countMessage(takeLines(), "OID machine width not expected!!!"), code == 14 ? 1u : 0u);
    }

    // A failed request never reaches the setter, not even with the texts the agent does have. A
    // width of the wrong type, or one not asked for, still lets the other values through.
    struct Row {
        std::string community;
        bool withoutWidth;
        size_t calls;
        std::string line;
    } rows[] = {
        // Without the width the whole version-1 request fails at its fifth variable.
        {testsecrets::community("ident-nowidth"), false, 0,
         "Update identification failed: SNMP++ Get Error: 5"},
        {testsecrets::community("ident-nowidth"), true, 1, ""},
        {testsecrets::community("ident-textwidth"), false, 1, "Identification width OID failed!!!"},
        {testsecrets::community("silent"), false, 0, "Update identification failed: SNMP++ Get Error: 0"},
    };
    for (const Row& row : rows) {
        useCommunity(row.community);
        LegacyHost::SNMPSession session(address(), kTimeout);
        RecordingIdentificationSetter setter;
        LegacyHost::SNMPIdentification(&session).update(&setter, row.withoutWidth);
        ASSERT_EQ(setter.calls.size(), row.calls) << row.community;
        if (row.calls == 1) {
            EXPECT_EQ(setter.calls[0].model, "ZV Neva 500");
            // -1 means that no width was read; the unit is set all the same.
            EXPECT_EQ(setter.calls[0].width.value, -1.0);
            EXPECT_EQ(setter.calls[0].width.unitsPerInch, 25400.0);
        }
        if (!row.line.empty()) {
            EXPECT_EQ(countMessage(takeLines(), row.line), 1u) << row.community;
        }
    }

    // Without a setter nothing is asked: a silent agent would log a failure.
    useCommunity(testsecrets::community("silent"));
    {
        LegacyHost::SNMPSession session(address(), kTimeout);
        LegacyHost::SNMPIdentification(&session).update(nullptr, false);
        const auto lines = takeLines();
        EXPECT_EQ(countMessage(lines, "Identification setter is NULL!!!"), 1u);
        EXPECT_EQ(countMessage(lines, "Update identification failed: SNMP++ Get Error: 0"), 0u);
        std::string model = "unchanged";
        EXPECT_FALSE(LegacyHost::SNMPIdentification(&session).getModelName(model));
        EXPECT_EQ(model, "unchanged");
        EXPECT_EQ(countMessage(takeLines(), "Update getModelName failed: SNMP++ Get Error: 0"), 1u);
    }
    useCommunity(testsecrets::community("ident-2"));
    LegacyHost::SNMPSession session(address(), kTimeout);
    LegacyHost::SNMPIdentification reader(&session);
    std::string model = "unchanged";
    EXPECT_TRUE(reader.getModelName(model));
    EXPECT_EQ(model, "ZV Neva 500");
}

TEST_F(SnmpReadersTest, InputDeviceCountAndChoice) {
    useCommunity(testsecrets::community("indev4"));
    {
        LegacyHost::SNMPSession session(address(), kTimeout);
        LegacyHost::SNMPInputDevices reader(&session, nullptr, 0xE);
        // The probes go down from index 9, and the first one that answers, 4, is the count.
        EXPECT_EQ(reader.getCount(), 4);
        const auto lines = takeLines();
        EXPECT_EQ(countMessage(lines, "SNMPInputDevices::getCount = 4", 0), 1u);
        // The failed probes 9 to 5 log nothing.
        EXPECT_EQ(lines.size(), 1u);
    }
    useCommunity(testsecrets::community("types224"));
    // Bit 0x2 takes the two devices of type 2 and bit 0x8 the one of type 4; getType() gives them
    // as 0 and 2. 0xA joins both bits, and 0x4 matches none of the three.
    struct Row {
        uint32_t mask;
        std::vector<int> types;
    } rows[] = {{0x2, {0, 0}}, {0xA, {0, 0, 2}}, {0x8, {2}}, {0x4, {}}};
    for (const Row& row : rows) {
        LegacyHost::SNMPSession session(address(), kTimeout);
        LegacyHost::SNMPInputDevices reader(&session, nullptr, row.mask);
        reader.initialize();
        // typeCount() stays 3 under each mask, as it covers what the agent lists; only
        // deviceCount() follows the choice.
        EXPECT_EQ(reader.typeCount(), 3);
        ASSERT_EQ(reader.deviceCount(), static_cast<int32_t>(row.types.size())) << row.mask;
        for (size_t i = 0; i < row.types.size(); ++i) {
            EXPECT_EQ(reader.devices()[i].getType().value, row.types[i]);
        }
    }
    // Discards the messages of the loop, so that the checks below see only those of the last
    // reader.
    takeLines();

    useCommunity(testsecrets::community("noinputs"));
    LegacyHost::SNMPSession session(address(), kTimeout);
    RecordingInputDeviceSetter setter;
    LegacyHost::SNMPInputDevices reader(&session, &setter, 0xE);
    reader.initialize();
    EXPECT_EQ(countMessage(takeLines(), "Warning: input devices count is zero!!!"), 1u);
    // Even without devices the setter is called, with an empty list, so the receiver learns that
    // there are none.
    reader.update(true);
    ASSERT_EQ(setter.calls.size(), 1u);
    EXPECT_TRUE(setter.calls[0].empty());
    EXPECT_GE(takeLines().size(), 1u);
}

TEST_F(SnmpReadersTest, InputDeviceMedia) {
    useCommunity(testsecrets::community("media"));
    LegacyHost::SNMPSession session(address(), kTimeout);
    RecordingInputDeviceSetter setter;
    LegacyHost::SNMPInputDevices reader(&session, &setter, 0x2);
    reader.initialize();
    ASSERT_EQ(reader.deviceCount(), 6);
    // true marks the first read, the one that asks for the extra value and gives out the input
    // ids.
    reader.update(true);
    ASSERT_EQ(setter.calls.size(), 1u);
    auto lines = takeLines();
    EXPECT_EQ(countMessage(lines, "InDev media media status OID failed!!!"), 1u);
    EXPECT_EQ(countMessage(lines, "InDev media name OID failed!!!"), 1u);

    // Sizes are scaled by 25400 / 720 and cut to whole numbers: 1440 gives 50800, 100 gives 3527
    // and 1 gives 35. 2147483647 would give about 75.8 billion, hence the limit of 4294967295. For
    // the height only the value is compared, not the unit.
    struct Row {
        uint64_t status;
        Length width;
        Length height;
        std::string name;
        int inputId;
    } rows[] = {
        {0xC00, {1.0, -1.0}, {25400.0, 50800.0}, "paper", 3},
        {0xC01, {25400.0, 25400.0}, {0.0, 0.0}, std::string(1021, 'n'), 4},
        // The extra status value 1 clears the set: the device is absent.
        {0x0, {25400.0, 3527.0}, {25400.0, 3527.0}, "paper", 5},
        {0xC80, {25400.0, 35.0}, {25400.0, 35.0}, "paper", 6},
        // Sizes beyond 32 bits saturate.
        {0xE80, {25400.0, 4294967295.0}, {25400.0, 254000.0}, "", 7},
        // A name that is not an octet string keeps the name it had.
        {0xC04, {25400.0, 0.0}, {25400.0, 0.0}, "", 8},
    };
    // Used only up to the next update, which adds to setter.calls and may move its entries; the
    // later checks therefore index setter.calls again.
    const auto& devices = setter.calls[0];
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(devices[i].getStatus(), rows[i].status) << i;
        EXPECT_EQ(devices[i].getMediaWidth().unitsPerInch, rows[i].width.unitsPerInch) << i;
        EXPECT_EQ(devices[i].getMediaWidth().value, rows[i].width.value) << i;
        EXPECT_EQ(devices[i].getMediaHeight().value, rows[i].height.value) << i;
        EXPECT_EQ(devices[i].getMediaName(), rows[i].name) << i;
        EXPECT_EQ(devices[i].getIdentifier(), "Input " + std::to_string(i + 1));
        EXPECT_EQ(devices[i].getInputId().value, rows[i].inputId) << i;
    }

    // Later reads skip the absent device and no longer ask for the extra value.
    reader.update(false);
    ASSERT_EQ(setter.calls.size(), 2u);
    lines = takeLines();
    EXPECT_EQ(countMessage(lines, "InDev media media status OID failed!!!"), 0u);
    EXPECT_EQ(setter.calls[1][2].getStatus(), 0u);
    EXPECT_EQ(setter.calls[1][3].getStatus(), 0xC80u);
    // The id given by the first read is kept, although this read was made with false.
    EXPECT_EQ(setter.calls[1][0].getInputId().value, 3);
}

TEST_F(SnmpReadersTest, FailedFirstReadAssignsNoIds) {
    useCommunity(testsecrets::community("indev-fail"));
    LegacyHost::SNMPSession session(address(), kTimeout);
    RecordingInputDeviceSetter setter;
    LegacyHost::SNMPInputDevices reader(&session, &setter, 0x2);
    reader.initialize();
    reader.update(true);
    ASSERT_EQ(setter.calls.size(), 1u);
    ASSERT_EQ(setter.calls[0].size(), 2u);
    // Device 1 was read in full and keeps its status; the failed device is still handed over, with
    // status 0.
    EXPECT_EQ(setter.calls[0][0].getStatus(), 0xC00u);
    EXPECT_EQ(setter.calls[0][1].getStatus(), 0u);
    for (const auto& device : setter.calls[0]) {
        // One failed device is enough to withhold the numbering from all of them: device 1 has the
        // plain InputIdRoll too.
        EXPECT_EQ(device.getInputId().value, IMediaSystemTypes::InputIdRoll);
    }
    const auto lines = takeLines();
    EXPECT_EQ(countMessage(lines, "Update input devices failed: SNMP++ Get Error: 4"), 1u);
    EXPECT_EQ(countMessage(lines, "InputDeviceBase::getRollCount = 1", 0), 0u);
}

}  // namespace
