/*
 * Checks the settings store from two sides: through its read and write calls, and through the
 * bytes of the file behind them. The TempRegistry fixture supplies the folder, the registry path
 * and the means to set or fetch the file's content, so a test can seed the file, call the store
 * and compare both views. A line of that file holds key, name and value separated by tabs, with
 * backslash escapes for text that would break the layout. The tests also cover lines that do not
 * parse, the environment that picks the path, paths that cannot be read, and a reader running
 * beside a writer.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempRegistry.h"
#include "support/TestSecrets.h"

namespace {

namespace fs = std::filesystem;

// The trailing backslash is part of the key, and a lookup without it finds nothing. File content
// in the tests below spells the key with doubled or with single backslashes, and both forms must
// decode to this text.
const std::u16string kKey = u"SOFTWARE\\ZV\\";

using SettingsStoreTest = TempRegistry;

// The mask drops the file type bits so that the result compares directly with 0700 or 0600, but
// keeps setuid, setgid and sticky, so a stray one fails the comparison too.
mode_t permissions(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Counts LF characters, so a last line without one is not counted: "a\nb" gives 1.
size_t lineCount(const std::string& content) {
    return std::count(content.begin(), content.end(), '\n');
}

// Turns the bool and out parameter into one comparable result. A stored empty text gives u"" and a
// missing one gives nullopt, so the two cannot be mixed up in an expectation.
std::optional<std::u16string> readValue(const std::u16string& key, const std::u16string& name) {
    std::u16string value;
    if (!SettingsStore::read(key, name, value)) {
        return std::nullopt;
    }
    return value;
}

// Sets or removes an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable while "" sets it to empty; the file location test needs
    // both states.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) {
            // Copies the text, because the pointer from getenv may no longer be valid once setenv
            // or unsetenv has run.
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was unset before is removed again, not left behind as an empty string.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SettingsStoreTest, ReadOfMissingFileFindsNothingAndCreatesNothing) {
    std::u16string value = u"untouched";
    EXPECT_FALSE(SettingsStore::read(kKey, u"PollingTime", value));
    EXPECT_FALSE(fs::exists(root() + "/config"));
}

TEST_F(SettingsStoreTest, MissingKeyOrValueIsNotFound) {
    ASSERT_TRUE(SettingsStore::write(kKey, u"PollingTime", u"2000"));
    EXPECT_EQ(readValue(u"SOFTWARE\\Other\\", u"PollingTime"), std::nullopt);
    EXPECT_EQ(readValue(kKey, u"CommunityName"), std::nullopt);
    // Shows that the two misses above come from the lookup and not from a write that stored
    // nothing.
    EXPECT_EQ(readValue(kKey, u"PollingTime"), u"2000");
}

// TempRegistry already brings the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second ::testing::Test.
class SettingsStoreModeTest : public TempRegistry, public ::testing::WithParamInterface<mode_t> {};

TEST_P(SettingsStoreModeTest, WriteCreatesPrivateFolderAndFileWhateverTheUmask) {
    // The umask belongs to the whole process. It is put back before the first ASSERT, which
    // returns from the test on failure and would otherwise leave the odd mask to the tests that
    // follow.
    const mode_t old = ::umask(GetParam());
    const bool written = SettingsStore::write(kKey, u"PollingTime", u"2000");
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(permissions(root() + "/config"), 0700u);
    EXPECT_EQ(permissions(root() + "/config/zvtlhost"), 0700u);
    EXPECT_EQ(permissions(registryPath()), 0600u);
    // The temporary file was renamed, not left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root() + "/config/zvtlhost")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"registry"});
}

// Mask 0 lets through whatever mode the store asks for, so a mode that is too wide shows. Mask
// 0277 takes away even the owner's write bit: a folder requested as 0700 would end up 0500, and a
// file requested as 0600 would end up 0400, unless the store sets the mode itself.
INSTANTIATE_TEST_SUITE_P(Umasks, SettingsStoreModeTest,
                         ::testing::Values(mode_t{0}, mode_t{022}, mode_t{0277}));

TEST_F(SettingsStoreTest, AnyTextRoundTripsOneLinePerValue) {
    struct Case {
        std::u16string key;
        std::u16string name;
        std::u16string value;
    };
    // The "nul" text needs its explicit length of 6 + 1 + 5 = 12, as a plain literal would end at
    // the embedded NUL. The "backslashes" text begins with a backslash and the letter t, which
    // must not come back as a tab.
    const std::vector<Case> cases = {
        {kKey, u"plain", u"2000"},
        {kKey, u"empty", u""},
        {kKey, u"tab", u"a\tb\t"},
        {kKey, u"lines", u"one\ntwo\r\nthree\n"},
        {kKey, u"backslashes", u"\\t is not a tab \\\\ \\"},
        {kKey, u"equals", u"a=b==c"},
        {kKey, u"nul", std::u16string(u"before\0after", 12)},
        {kKey, u"unicode", u"\u00dcn\u00efc\u00f8d\u00e9 \u20ac"},
        {u"key\twith\ttabs\n", u"name\\with\nbreaks", u"v"},
        {kKey, u"\t", u"\\"},
    };
    // All values are written before the first is read, so an entry that a later write damaged or
    // took for its own shows up in the second loop.
    for (const Case& c : cases) {
        ASSERT_TRUE(SettingsStore::write(c.key, c.name, c.value));
    }
    for (const Case& c : cases) {
        EXPECT_EQ(readValue(c.key, c.name), c.value);
    }
    // Ten distinct key and name pairs must give ten LFs. The "lines" value alone holds three, and
    // a single one stored raw would raise the count.
    EXPECT_EQ(lineCount(fileContent()), cases.size());
}

TEST_F(SettingsStoreTest, KeysAndNamesCompareAsExactText) {
    ASSERT_TRUE(SettingsStore::write(kKey, u"PollingTime", u"2000"));
    EXPECT_EQ(readValue(u"software\\zv\\", u"PollingTime"), std::nullopt);
    EXPECT_EQ(readValue(u"SOFTWARE\\ZV", u"PollingTime"), std::nullopt);
    // In memory this key ends in two backslashes. A doubled backslash stands for one only in a
    // line of the file, not in a key passed by the caller.
    EXPECT_EQ(readValue(u"SOFTWARE\\ZV\\\\", u"PollingTime"), std::nullopt);
    EXPECT_EQ(readValue(kKey, u"pollingtime"), std::nullopt);
    EXPECT_EQ(readValue(kKey, u"PollingTime "), std::nullopt);
}

TEST_F(SettingsStoreTest, OverwriteReplacesOnlyThatValue) {
    ASSERT_TRUE(SettingsStore::write(kKey, u"A", u"1"));
    ASSERT_TRUE(SettingsStore::write(kKey, u"B", u"2"));
    ASSERT_TRUE(SettingsStore::write(u"SOFTWARE\\Other\\", u"A", u"3"));
    // Repeats the key and name of the first write, so four writes leave three lines. The "A" under
    // the other key must keep its 3, which shows that key and name are matched together.
    ASSERT_TRUE(SettingsStore::write(kKey, u"A", u"9"));
    EXPECT_EQ(readValue(kKey, u"A"), u"9");
    EXPECT_EQ(readValue(kKey, u"B"), u"2");
    EXPECT_EQ(readValue(u"SOFTWARE\\Other\\", u"A"), u"3");
    EXPECT_EQ(lineCount(fileContent()), 3u);
}

// A well-formed pair is refused just like an unpaired half, so text is limited to characters that
// fit one UTF-16 unit. The refusal holds for value, name and key alike, and comes before any file
// is created.
TEST_F(SettingsStoreTest, SurrogatesAreRefusedAndNothingIsWritten) {
    const std::u16string pair = u"\U0001F600";
    const std::u16string lone(1, char16_t{0xDC00});
    EXPECT_FALSE(SettingsStore::write(kKey, u"emoji", pair));
    EXPECT_FALSE(SettingsStore::write(kKey, lone, u"v"));
    EXPECT_FALSE(SettingsStore::write(lone, u"name", u"v"));
    EXPECT_FALSE(fs::exists(registryPath()));
}

TEST_F(SettingsStoreTest, UnreadableLinesAreSkippedByReadsAndKeptByWrites) {
    // The lines lack tabs, have two or four fields, hold a backslash before q or at the very end,
    // contain bytes that are not UTF-8, or encode a character above U+FFFF. The two backslash
    // lines can be read, but belong here because a write must keep their exact spelling as well.
    const std::string junk =
        "no tabs at all\n"
        "SOFTWARE\\\\ZV\\\\\tonlyTwoFields\n"
        "SOFTWARE\\\\ZV\\\\\tfour\tfields\tx\n"
        "SOFTWARE\\\\ZV\\\\\tbadEscape\t\\q\n"
        "SOFTWARE\\\\ZV\\\\\ttrailingBackslash\tx\\\n"
        "SOFTWARE\\\\ZV\\\\\tinvalidUtf8\t\xFF\xFE\n"
        "SOFTWARE\\\\ZV\\\\\toutsideBmp\t\xF0\x9F\x98\x80\n";
    // "dup" is there twice to show that the first line wins. The last line has no LF, so a write
    // must also keep "good" apart from anything placed after it.
    setFileContent(junk +
                   "SOFTWARE\\\\ZV\\\\\tdup\tfirst\n"
                   "SOFTWARE\\\\ZV\\\\\tdup\tsecond\n"
                   "SOFTWARE\\\\ZV\\\\\tgood\tok");
    for (const char16_t* name : {u"onlyTwoFields", u"four", u"invalidUtf8", u"outsideBmp"}) {
        EXPECT_EQ(readValue(kKey, name), std::nullopt);
    }
    // A backslash that starts no escape stands for itself.
    EXPECT_EQ(readValue(kKey, u"badEscape"), u"\\q");
    EXPECT_EQ(readValue(kKey, u"trailingBackslash"), u"x\\");
    EXPECT_EQ(readValue(kKey, u"good"), u"ok");
    EXPECT_EQ(readValue(kKey, u"dup"), u"first");

    // The write has to remove both "dup" lines; a surviving second one would be a stale value in
    // the file.
    ASSERT_TRUE(SettingsStore::write(kKey, u"dup", u"new"));
    EXPECT_EQ(readValue(kKey, u"dup"), u"new");
    EXPECT_EQ(readValue(kKey, u"good"), u"ok");
    const std::string content = fileContent();
    // Comparing from offset 0 checks the position and order of the kept lines, not just their
    // presence.
    EXPECT_EQ(content.compare(0, junk.size(), junk), 0) << content;
    EXPECT_EQ(content.find("second"), std::string::npos) << content;
}

// Lines as a person types them from the documentation: single backslashes
// in the key, CR LF line ends, backslashes in paths.
TEST_F(SettingsStoreTest, LinesWrittenByHandAreRead) {
    struct Case {
        std::string line;
        const char16_t* name;
        std::u16string value;
    };
    const std::string community = testsecrets::kCommunity;
    // Widens byte by byte, which equals decoding UTF-8 only while the text is ASCII.
    const std::u16string community16(community.begin(), community.end());
    // The CR before an LF belongs to the line end, so "Empty" reads as u"" and not as a lone CR.
    // In the CAPath line the backslashes stand before Z, before c and at the end, where none
    // starts an escape, so each is taken literally.
    const Case cases[] = {
        {"SOFTWARE\\ZV\\\tPollingTime\t2000\n", u"PollingTime", u"2000"},
        {"SOFTWARE\\ZV\\\tCommunityName\t" + community + "\r\n", u"CommunityName", community16},
        {"SOFTWARE\\\\ZV\\\\\tCAFile\t/etc/ssl/zv-ca.pem\n", u"CAFile", u"/etc/ssl/zv-ca.pem"},
        {"SOFTWARE\\ZV\\\tCAPath\tC:\\ZV\\certs\\\n", u"CAPath", u"C:\\ZV\\certs\\"},
        {"SOFTWARE\\ZV\\\tEmpty\t\r\n", u"Empty", u""},
    };
    std::string content;
    for (const Case& c : cases) {
        content += c.line;
    }
    setFileContent(content);
    for (const Case& c : cases) {
        EXPECT_EQ(readValue(kKey, c.name), c.value) << c.line;
    }

    // A write replaces the hand-written line of the same value, not adds one.
    ASSERT_TRUE(SettingsStore::write(kKey, u"PollingTime", u"3000"));
    EXPECT_EQ(readValue(kKey, u"PollingTime"), u"3000");
    EXPECT_EQ(readValue(kKey, u"CommunityName"), community16);
    // Five lines before the write and five after it; an added line would make six.
    EXPECT_EQ(lineCount(fileContent()), std::size(cases));
}

TEST_F(SettingsStoreTest, SkippedLinesAreListedOncePerFileContent) {
    const std::string content = std::string(
                                    "SOFTWARE\\ZV\\\tPollingTime\t2000\n"
                                    "\n"
                                    "SOFTWARE\\ZV\\ CommunityName ") +
                                testsecrets::kCommunity + "\nSOFTWARE\\ZV\\\tCAFile\t\xFF\n";
    // Starts with an empty list on each call, so the result holds only what that one read
    // reported.
    const auto skippedLines = [](const std::u16string& name) {
        SettingsStore::SkippedLines skipped;
        std::u16string value;
        SettingsStore::read(kKey, name, value, &skipped);
        return skipped;
    };
    setFileContent(content);
    std::u16string value;
    // A read that does not ask for them leaves them to the next one that does.
    ASSERT_TRUE(SettingsStore::read(kKey, u"PollingTime", value));

    SettingsStore::SkippedLines first = skippedLines(u"PollingTime");
    EXPECT_EQ(first.path, registryPath());
    EXPECT_EQ(first.lineNumbers, (std::vector<size_t>{3, 4}));
    EXPECT_TRUE(skippedLines(u"PollingTime").lineNumbers.empty());
    // Asking for another name does not bring the list back: what has been reported is tracked for
    // the content, not for the name.
    EXPECT_TRUE(skippedLines(u"CommunityName").lineNumbers.empty());

    setFileContent(content + "one more bad line");
    EXPECT_EQ(skippedLines(u"Other").lineNumbers, (std::vector<size_t>{3, 4, 5}));
    EXPECT_TRUE(skippedLines(u"Other").lineNumbers.empty());
}

TEST_F(SettingsStoreTest, FileLocationFollowsTheEnvironment) {
    struct Case {
        const char* explicitPath;
        const char* configHome;  // relative to the test's folder
        const char* home;
        const char* expected;
    };
    // An empty variable counts as unset. With an empty ZVTLHOST_REGISTRY the choice still falls to
    // XDG_CONFIG_HOME, and with that one empty or absent it falls to .config under HOME.
    const Case cases[] = {
        {"", "xdg", "home", "xdg/zvtlhost/registry"},
        {nullptr, "xdg", "home", "xdg/zvtlhost/registry"},
        {nullptr, "", "home", "home/.config/zvtlhost/registry"},
        {nullptr, nullptr, "home", "home/.config/zvtlhost/registry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Clears both candidate folders, or a file left by the previous case could satisfy the
        // check for this one.
        fs::remove_all(root() + "/xdg");
        fs::remove_all(root() + "/home");
        std::string configHome;
        // An empty setting must stay empty; prefixing it would turn it into the test's own folder.
        if (c.configHome != nullptr && *c.configHome != '\0') {
            configHome = root() + "/" + c.configHome;
        }
        const std::string home = root() + "/" + c.home;
        // These three restore the environment at the end of each pass, so no case inherits the
        // variables of the one before.
        ScopedEnv explicitPath("ZVTLHOST_REGISTRY", c.explicitPath);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.configHome == nullptr ? nullptr : configHome.c_str());
        ScopedEnv homeVar("HOME", home.c_str());

        ASSERT_TRUE(SettingsStore::write(kKey, u"PollingTime", u"42"));
        EXPECT_TRUE(fs::is_regular_file(root() + "/" + c.expected));
        EXPECT_EQ(readValue(kKey, u"PollingTime"), u"42");
    }
}

// Registry paths that exist but that no one, root included, can read as a
// file: a write must leave them as they are rather than put its one value in
// their place.
TEST_F(SettingsStoreTest, FileThatCannotBeReadIsNotReplaced) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        bool (*unchanged)(const std::string& path);
    };
    const Case cases[] = {
        {"a directory",
         [](const std::string& path) {
             fs::create_directories(path);
             // The file inside the folder serves as a marker: it would be gone if the write had
             // cleared the folder to make room.
             std::ofstream(path + "/kept") << "x";
         },
         [](const std::string& path) { return fs::is_regular_file(path + "/kept"); }},
        {"a link to itself", [](const std::string& path) { fs::create_symlink(path, path); },
         [](const std::string& path) {
             // Looks at the link itself and its target. A check that follows the link would fail
             // here, as resolving it never ends.
             return fs::is_symlink(path) && fs::read_symlink(path) == fs::path(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root() + "/config");
        // Only the parent is created, because create_symlink fails if the registry path already
        // exists.
        fs::create_directories(fs::path(registryPath()).parent_path());
        c.make(registryPath());
        EXPECT_FALSE(SettingsStore::write(kKey, u"B", u"2"));
        EXPECT_TRUE(c.unchanged(registryPath()));
    }
}

// The reader looks at the file itself as well as through the store: another
// process has no share in this process's mutex, so only the atomic
// replacement keeps it from seeing a half-written file.
TEST_F(SettingsStoreTest, ReadersNeverSeeAPartialValue) {
    // Both texts have the same length and use one byte per character, so each complete file has
    // the same size and any other size reveals a partial one.
    const std::u16string first(64 * 1024, u'a');
    const std::u16string second(64 * 1024, u'b');
    ASSERT_TRUE(SettingsStore::write(kKey, u"Large", first));
    // Each rewrite of "Large" must carry this value along; the last line of the test checks that
    // it did.
    ASSERT_TRUE(SettingsStore::write(kKey, u"Small", u"kept"));
    const size_t fileSize = fileContent().size();

    std::atomic<bool> done{false};
    std::atomic<int> badReads{0};
    std::atomic<int> badFiles{0};
    std::thread reader([&] {
        // The cap ends the loop even if the flag is never seen.
        for (int i = 0; i < 100000 && !done.load(); ++i) {
            std::u16string value;
            // A failed read counts as bad too, since the value exists during the whole run. A
            // mixture of a's and b's equals neither text.
            if (!SettingsStore::read(kKey, u"Large", value) || (value != first && value != second)) {
                ++badReads;
            }
            if (fileContent().size() != fileSize) {
                ++badFiles;
            }
        }
    });
    std::thread writer([&] {
        for (int i = 0; i < 50; ++i) {
            // Starts with the second text, so that each write really changes the value. A failed
            // write is added to badReads, so a nonzero count there can come from either thread.
            if (!SettingsStore::write(kKey, u"Large", i % 2 == 0 ? second : first)) {
                ++badReads;
            }
        }
        done.store(true);
    });
    // The writer sets the flag that stops the reader, so it is joined first.
    writer.join();
    reader.join();
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_EQ(badFiles.load(), 0);
    EXPECT_EQ(readValue(kKey, u"Small"), u"kept");
}

}  // namespace
