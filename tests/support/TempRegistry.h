// Points the settings store at a file in a fresh temporary folder for one
// test, and afterwards back at the store it named before (the test process's
// own, which the test launcher gives it), removing the folder. The file
// itself is not created.
#ifndef ZVTL_TESTS_SUPPORT_TEMPREGISTRY_H
#define ZVTL_TESTS_SUPPORT_TEMPREGISTRY_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zvtl-registry-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root_ = pattern;
        const char* before = std::getenv("ZVTLHOST_REGISTRY");
        hadBefore_ = before != nullptr;
        before_ = hadBefore_ ? before : "";
        // A folder that does not exist yet, so writes must create it.
        registryPath_ = root_ + "/config/zvtlhost/registry";
        setenv("ZVTLHOST_REGISTRY", registryPath_.c_str(), 1);
    }
    void TearDown() override {
        if (hadBefore_) {
            setenv("ZVTLHOST_REGISTRY", before_.c_str(), 1);
        } else {
            unsetenv("ZVTLHOST_REGISTRY");
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    const std::string& root() const { return root_; }
    const std::string& registryPath() const { return registryPath_; }

    std::string fileContent() const {
        std::ifstream in(registryPath_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void setFileContent(const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(registryPath_).parent_path());
        std::ofstream out(registryPath_, std::ios::binary | std::ios::trunc);
        out << content;
    }

private:
    bool hadBefore_ = false;
    std::string before_;
    std::string root_;
    std::string registryPath_;
};

#endif
