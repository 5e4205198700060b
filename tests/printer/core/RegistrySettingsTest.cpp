/*
 * Checks reading and writing of registry-style settings that are kept in a file. The TempRegistry
 * fixture supplies the file; tests fill it through writeRegistryValue, or as raw text where the
 * writer would refuse the content, and read it back by key and name. A read that fails gives an
 * empty text. The conversions between UTF-8 and 16-bit text are tested directly as well, and the
 * polling time, which is built on these reads, is tested with its log lines.
 */
#include "printer/core/RegistrySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempRegistry.h"
#include "support/TestSecrets.h"

namespace {

// The closing backslash is part of the key; lookups use it in this form.
const std::string kKey = "SOFTWARE\\ZV\\";
// Two UTF-8 bytes, one 16-bit unit.
const std::string kE = "\xC3\xA9";

// Joins n copies of the text; 0 gives an empty text.
std::string repeat(const std::string& text, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += text;
    }
    return out;
}

using RegistrySettingsTest = TempRegistry;

TEST_F(RegistrySettingsTest, KeyPathIsTheVendorKeyWithEmptyApplicationName) {
    EXPECT_EQ(applicationName(), "");
    EXPECT_EQ(registryKeyPath(), kKey);
}

// A refused write must not leave even an empty file behind, which the last check shows.
TEST_F(RegistrySettingsTest, EmptyKeyOrNameReadsEmptyAndIsNotWritten) {
    const std::pair<std::string, std::string> cases[] = {{"", "PollingTime"}, {kKey, ""}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_FALSE(writeRegistryValue(c.first, c.second, "1"));
        EXPECT_EQ(readRegistryValue(c.first, c.second), "");
    }
    EXPECT_FALSE(std::filesystem::exists(registryPath()));
}

// Reading must not create the file. After the write the file exists, so the last two reads fail on
// the key and on the name instead.
TEST_F(RegistrySettingsTest, MissingFileKeyOrValueReadsEmpty) {
    EXPECT_EQ(readRegistryValue(kKey, "PollingTime"), "");
    EXPECT_FALSE(std::filesystem::exists(registryPath()));

    ASSERT_TRUE(writeRegistryValue(kKey, "PollingTime", "2000"));
    EXPECT_EQ(readRegistryValue("SOFTWARE\\Other\\", "PollingTime"), "");
    EXPECT_EQ(readRegistryValue(kKey, "CommunityName"), "");
}

// Tab and line break separate fields and lines in the file, so a value that contains them must be
// stored in another form and restored on reading.
TEST_F(RegistrySettingsTest, WrittenTextReadsBackUnchanged) {
    const std::string cases[] = {
        "2000",
        "\xC3\x9Cn\xC3\xAF"
        "c\xC3\xB8"
        "d\xC3\xA9 \xE2\x82\xAC",  // Ünïcødé €
        "line\nbreak\ttab\\back=slash\r\n",
        "public",
    };
    // The same name is written on each pass, so a new value must also replace the one before.
    for (const std::string& value : cases) {
        ASSERT_TRUE(writeRegistryValue(kKey, "CommunityName", value)) << value;
        EXPECT_EQ(readRegistryValue(kKey, "CommunityName"), value);
    }
}

// The limit counts 16-bit units and not bytes: 1023 units and the NUL fill 1024, although the text
// has 2046 bytes in UTF-8. A longer value is still written, but reads as empty and is not cut
// short.
TEST_F(RegistrySettingsTest, ValueMustFitTheReadBufferWithItsNul) {
    const struct {
        size_t units;
        bool readable;
    } cases[] = {{1023, true}, {1024, false}, {2000, false}};
    for (const auto& c : cases) {
        const std::string value = repeat(kE, c.units);
        ASSERT_TRUE(writeRegistryValue(kKey, "Long", value));
        EXPECT_EQ(readRegistryValue(kKey, "Long"), c.readable ? value : "") << c.units << " units";
    }
}

TEST_F(RegistrySettingsTest, TextReadEndsAtItsFirstNul) {
    // The explicit length 5 keeps the NUL and "cd"; a plain literal would end at "ab".
    ASSERT_TRUE(writeRegistryValue(kKey, "Nul", std::string("ab\0cd", 5)));
    EXPECT_EQ(readRegistryValue(kKey, "Nul"), "ab");
    // The length limit counts the whole value, not the text before the NUL.
    ASSERT_TRUE(writeRegistryValue(kKey, "Nul", "ab" + std::string(1, '\0') + std::string(1021, 'x')));
    // 2 + 1 + 1021 = 1024 units leave no room for the closing NUL.
    EXPECT_EQ(readRegistryValue(kKey, "Nul"), "");
}

TEST_F(RegistrySettingsTest, TextThatDoesNotConvertIsNotWritten) {
    const std::string cases[] = {
        "\xC3",              // truncated sequence
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\x80",      // overlong NUL
        "\xED\xA0\x80",      // encoded surrogate
        "\x80",              // stray continuation byte
        "\xFF",              // never UTF-8
        "\xF0\x9F\x98\x80",  // emoji: outside the BMP
        "ok\xE2\x82",        // truncated at the end
    };
    // Every bad text is tried as value, name and key, since any of the three could spoil the file.
    for (const std::string& bad : cases) {
        EXPECT_FALSE(writeRegistryValue(kKey, "Value", bad));
        EXPECT_FALSE(writeRegistryValue(kKey, bad, "v"));
        EXPECT_FALSE(writeRegistryValue(bad, "Value", "v"));
        // Starts filled to show that a failed conversion empties its target and does not leave old
        // text in it.
        std::u16string wide = u"x";
        EXPECT_FALSE(toWide(bad, wide));
        EXPECT_EQ(wide, u"");
        EXPECT_EQ(toWide(bad), u"");
    }
    EXPECT_FALSE(std::filesystem::exists(registryPath()));
}

// U+FFFF is the last character that fits one 16-bit unit. Beyond it UTF-16 needs a surrogate pair,
// and even a well-formed pair is refused, just like a lone half.
TEST_F(RegistrySettingsTest, ConversionsKeepBmpTextAndRefuseSurrogates) {
    const std::u16string bmp = u"A\u00e9\u20ac\uffff";
    EXPECT_EQ(toWide("A\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"), bmp);
    EXPECT_EQ(toUtf8(bmp), "A\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF");
    EXPECT_EQ(toWide(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));

    const std::u16string surrogates[] = {u"\U0001F600", std::u16string(1, char16_t{0xD800}),
                                         u"x" + std::u16string(1, char16_t{0xDFFF})};
    for (const std::u16string& text : surrogates) {
        std::string out = "x";
        EXPECT_FALSE(toUtf8(text, out));
        EXPECT_EQ(out, "");
        EXPECT_EQ(toUtf8(text), "");
    }
}

TEST_F(RegistrySettingsTest, ValueOutsideTheBmpInTheFileReadsEmpty) {
    // Written straight into the file because writeRegistryValue refuses this character.
    setFileContent("SOFTWARE\\\\ZV\\\\\tCommunityName\t\xF0\x9F\x98\x80\n");
    EXPECT_EQ(readRegistryValue(kKey, "CommunityName"), "");
}

// The README's own example, typed by hand, with one line that cannot be read.
TEST_F(RegistrySettingsTest, HandWrittenFileIsReadAndABadLineWarnsOnceWithoutItsText) {
    // The second line has a blank where the others have a tab, which makes it unreadable. The
    // lines before and after it must still count.
    setFileContent(std::string("SOFTWARE\\ZV\\\tPollingTime\t2000\n"
                               "SOFTWARE\\ZV\\ CommunityName ") +
                   testsecrets::kCommunity + "\nSOFTWARE\\ZV\\\tCAFile\t/etc/ssl/zv-ca.pem\n");
    LogCapture capture;
    uint32_t pollingTime = 5000;
    EXPECT_TRUE(readPollingTimeSetting("Printer1", pollingTime));
    EXPECT_EQ(pollingTime, 2000u);
    EXPECT_EQ(readRegistryValue(registryKeyPath(), "CAFile"), "/etc/ssl/zv-ca.pem");
    EXPECT_EQ(readRegistryValue(registryKeyPath(), "CommunityName"), "");
    LogCapture::flushPending();

    std::vector<LogCapture::Line> warnings;
    // The bad line holds a community name, so its text may appear at no level; only level 2 lines
    // are then collected as warnings.
    for (const LogCapture::Line& line : capture.take()) {
        EXPECT_EQ(line.second.find(testsecrets::kCommunity), std::string::npos) << line.second;
        if (line.first == 2) {
            warnings.push_back(line);
        }
    }
    // The file was consulted for three settings, yet the warning may come once.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].second, "(n/a) (Core  )(n/a)" + blanks(16) + "Settings file " + registryPath() +
                                      ": line 2 cannot be read and is ignored");
}

// One stored text with its outcome: whether it is taken, the resulting number, and which of the
// two kinds of log line appears.
struct PollingCase {
    const char* stored;  // null: no value
    bool taken;
    uint32_t expected;
    const char* logged;  // the polling-time line's number, null: no line
    bool asserted;
};

// GoogleTest finds this function by the argument type and uses it to show the parameter; without
// it the struct would print as raw bytes.
void PrintTo(const PollingCase& c, std::ostream* os) {
    *os << (c.stored != nullptr ? "\"" + std::string(c.stored) + "\"" : std::string("no value"));
}

class PollingTimeSettingTest : public TempRegistry, public ::testing::WithParamInterface<PollingCase> {};

// The conversion follows stoi: leading blanks and a plus sign are accepted, and reading stops at
// the first non-digit, so "123abc" gives 123. "abc" has no digits and 99999999999 exceeds an int;
// both report an error and keep 5000.
TEST_P(PollingTimeSettingTest, ConvertsLikeADecimalIntegerOrKeepsTheDefault) {
    const PollingCase& c = GetParam();
    // Without a stored text nothing is written, so the read meets a missing value and not an empty
    // one.
    if (c.stored != nullptr) {
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "PollingTime", c.stored));
    }
    LogCapture capture;
    // The caller's default goes in through the same variable that receives the result, so it must
    // be set before the call.
    uint32_t pollingTime = 5000;
    EXPECT_EQ(readPollingTimeSetting("Printer1", pollingTime), c.taken);
    EXPECT_EQ(pollingTime, c.expected);
    LogCapture::flushPending();
    const std::vector<LogCapture::Line> lines = capture.take();

    const std::string pollingLine =
        "(Printer1) (Core  )(Printer1)" + blanks(11) +
        "Getting polling time from the Windows registry = " + (c.logged != nullptr ? c.logged : "");
    size_t pollingLines = 0;
    size_t assertionLines = 0;
    for (const auto& line : lines) {
        if (line.second.find("Getting polling time") != std::string::npos) {
            ++pollingLines;
            EXPECT_EQ(line, LogCapture::Line(0, pollingLine));
        }
        if (line.second.find("Error converting pollingTime: stoi") != std::string::npos) {
            ++assertionLines;
        }
    }
    EXPECT_EQ(pollingLines, c.logged != nullptr ? 1u : 0u);
    if (c.asserted) {
        // The error text may show up in more than one line, so at least one is asked for; the loop
        // below then wants one at level 2 that has the assertion heading too.
        EXPECT_GE(assertionLines, 1u);
        bool reported = false;
        for (const auto& line : lines) {
            reported |= line.first == 2 &&
                        line.second.find("TLAssert, ASSERTION FAILED: ") != std::string::npos &&
                        line.second.find("Error converting pollingTime: stoi") != std::string::npos;
        }
        EXPECT_TRUE(reported);
    } else {
        EXPECT_EQ(assertionLines, 0u);
        // A missing or empty value is no error and must be silent: no polling line, no assertion,
        // nothing else.
        EXPECT_TRUE(c.logged != nullptr || lines.empty());
    }
}

// "0" is taken as a real polling time and not treated as missing.
INSTANTIATE_TEST_SUITE_P(Texts, PollingTimeSettingTest,
                         ::testing::Values(PollingCase{"2000", true, 2000, "2000", false},
                                           PollingCase{"  +42", true, 42, "42", false},
                                           PollingCase{"123abc", true, 123, "123", false},
                                           PollingCase{"0", true, 0, "0", false},
                                           PollingCase{"abc", false, 5000, nullptr, true},
                                           PollingCase{"99999999999", false, 5000, nullptr, true},
                                           PollingCase{"", false, 5000, nullptr, false},
                                           PollingCase{nullptr, false, 5000, nullptr, false}));

}  // namespace
