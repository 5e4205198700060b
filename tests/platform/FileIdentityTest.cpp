#include "platform/FileIdentity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class FileIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zvtl-fileidentity-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ + "/ca.pem";
    }
    void TearDown() override {
        std::remove(file_.c_str());
        std::remove((dir_ + "/other.pem").c_str());
        ::rmdir(dir_.c_str());
    }
    void write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::trunc);
        out << text;
    }
    // Sets the modification time, so that two writes in one clock tick differ.
    void touch(const std::string& path, long seconds) {
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    std::string dir_;
    std::string file_;
};

// Unchanged, the identity stays; rewritten in place (same inode and size, new
// time) or replaced by another file, it changes; a missing path has one of
// its own.
TEST_F(FileIdentityTest, ChangesWithTheFileAndNotOtherwise) {
    write(file_, "aaaa");
    touch(file_, 1000);
    const std::string first = FileIdentity::of(file_);
    EXPECT_EQ(FileIdentity::of(file_), first);
    EXPECT_EQ(first.rfind(file_ + "|", 0), 0u);

    write(file_, "bbbb");
    touch(file_, 2000);
    const std::string rewritten = FileIdentity::of(file_);
    EXPECT_NE(rewritten, first);

    write(dir_ + "/other.pem", "bbbb");
    touch(dir_ + "/other.pem", 2000);
    ASSERT_EQ(std::rename((dir_ + "/other.pem").c_str(), file_.c_str()), 0);
    EXPECT_NE(FileIdentity::of(file_), rewritten) << "another inode";

    EXPECT_EQ(FileIdentity::of(dir_ + "/missing.pem"), dir_ + "/missing.pem|-");
    EXPECT_EQ(FileIdentity::of(""), "|-");
}

}  // namespace
