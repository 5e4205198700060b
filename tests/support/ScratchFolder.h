// A test peer's scratch folder: made fresh in the temporary folder at
// construction, removed with everything in it at destruction.
// Threads: the test's main thread.
#ifndef ZVTL_TESTS_SUPPORT_SCRATCHFOLDER_H
#define ZVTL_TESTS_SUPPORT_SCRATCHFOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    // prefix names the folder ("zvtl-fakeprinter" makes zvtl-fakeprinter-XXXXXX).
    explicit ScratchFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(&pattern[0]) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

#endif
