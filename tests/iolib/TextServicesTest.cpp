/*
 * Compares the text conversions, URL escaping and message formatting of iolib with literal
 * expected values. Several failing calls start from an output that already holds a known value, so
 * they also show that a refusal leaves the caller's data as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "iolib/message_buffer.h"
#include "iolib/text.h"

namespace {

struct Utf8Case {
    std::u16string input;
    bool ok;
    std::string bytes;
};

TEST(TextServicesTest, ToUtf8ConvertsAndRefusesBrokenSurrogatesAndReversedMarks) {
    // A surrogate pair becomes four bytes and a leading 0xFEFF is dropped, while a leading 0xFFFE,
    // the same mark with its bytes swapped, is refused.
    const Utf8Case cases[] = {
        {u"\u00e9", true, "\xC3\xA9"},
        {{0xD83D, 0xDE00}, true, "\xF0\x9F\x98\x80"},
        {{0xFEFF, 0x0041}, true, "A"},
        {u"a\u20acz", true,
         "a\xE2\x82\xAC"
         "z"},
        {{0xD800}, false, ""},
        {{0xDE00, 0x0041}, false, ""},
        {{0xD83D, 0x0041}, false, ""},
        {{0xFFFE, 0x0041}, false, ""},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        // Counted: the text may hold no NUL.
        EXPECT_EQ(iolib::to_utf8(c.input.data(), static_cast<int32_t>(c.input.size()), out), c.ok) << c.bytes;
        EXPECT_EQ(out, c.ok ? c.bytes : "untouched");
        // NUL-terminated.
        std::string terminated;
        EXPECT_EQ(iolib::to_utf8(c.input.c_str(), -1, terminated), c.ok);
    }
}

TEST(TextServicesTest, ToUtf8StopsAtTheCountSoAPairCutByItIsRefused) {
    // The pair is whole in memory, but a count of 1 ends the text after its high half; a reader
    // that went on to 0xDE00 would succeed.
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    std::string out;
    EXPECT_FALSE(iolib::to_utf8(pair, 1, out));
}

TEST(TextServicesTest, ToUtf16ThrowsOnMalformedTextAndRefusesSurrogatesWithoutTouchingOut) {
    for (const char* malformed : {"\x80", "\xC3", "\xE2\x82", "a\xF8\x80\x80\x80", "\xC3\x41"}) {
        std::u16string out;
        try {
            iolib::to_utf16(malformed, out);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "not a UTF-8 string");
        }
    }
    // The bit patterns are well formed but encode values UTF-16 cannot carry: the surrogate
    // 0xD800, and 0x110000, one past the last code point. The result is false, not an exception.
    for (const char* refused : {"\xED\xA0\x80", "ok\xF4\x90\x80\x80"}) {
        std::u16string out = u"kept";
        EXPECT_FALSE(iolib::to_utf16(refused, out));
        EXPECT_EQ(out, u"kept");
    }
    // A successful conversion appends, so the ">" stays in front.
    std::u16string out = u">";
    ASSERT_TRUE(iolib::to_utf16("\xC3\xA9\xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, (std::u16string{u'>', 0x00E9, 0xD83D, 0xDE00}));
}

TEST(TextServicesTest, UrlEscapeKeepsPrintableBytesAndEscapesTheRest) {
    std::string out;
    ASSERT_TRUE(iolib::url_escape("a b%\"<>\\^`{|}\x7F\xC3~!", out));
    EXPECT_EQ(out, "a%20b%25%22%3C%3E%5C%5E%60%7B%7C%7D%7F%C3~!");
    // out still holds the last result, so the exact match shows that url_escape replaces its
    // output where to_utf16 appends.
    ASSERT_TRUE(iolib::url_escape("\x01tcp://[fe80::1%4]", out));
    EXPECT_EQ(out, "%01tcp://[fe80::1%254]");
    out = "kept";
    EXPECT_FALSE(iolib::url_escape(nullptr, out));
    EXPECT_EQ(out, "kept");
}

TEST(TextServicesTest, MessageBufferHoldsTheFormattedTextAndItsLength) {
    iolib::message_buffer buffer;
    ASSERT_TRUE(iolib::message_buffer::format(buffer, "%s-%d", "a", 7));
    EXPECT_STREQ(buffer.bytes.get(), "a-7");
    EXPECT_EQ(buffer.length, 3u);

    const char* const previous = buffer.bytes.get();
    EXPECT_FALSE(iolib::message_buffer::format(buffer, nullptr));
    EXPECT_EQ(buffer.bytes.get(), previous);
    EXPECT_EQ(buffer.length, 3u);
}

}  // namespace
