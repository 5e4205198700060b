// Shared pieces of the fuzz targets: log sinks that format every line and
// drop it, a private temporary folder for the files a target needs (the
// settings store's among them), and a reader of the input in fields.
//
// Threads: the targets run one input at a time on one thread.
#ifndef ZVTL_TESTS_FUZZ_FUZZSUPPORT_H
#define ZVTL_TESTS_FUZZ_FUZZSUPPORT_H

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "printer/core/CoreLog.h"

namespace fuzz {

inline void dropLine(int, const char*) {}

// Every level reaches the sink, so each line is composed, and is dropped.
inline void quietLogs() {
    CoreLogSink::set(&dropLine, 0);
}

// A folder of this process under the temporary folder, removed at exit.
inline const std::string& privateFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zvtl-fuzz-XXXXXX").string();
        if (mkdtemp(&pattern[0]) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern;
    }();
    static const struct Remover {
        ~Remover() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remover;
    return folder;
}

// Points the settings store at a file of the private folder (never the
// user's own settings); returns that file's path.
inline const std::string& privateSettings() {
    static const std::string path = [] {
        const std::string p = privateFolder() + "/registry";
        setenv("ZVTLHOST_REGISTRY", p.c_str(), 1);
        return p;
    }();
    return path;
}

// Reads the input front to back; a field past its end is empty.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    // Up to the next NUL (which is consumed) or the end.
    std::string untilNul() {
        std::string out;
        while (!empty() && data_[pos_] != 0) {
            out.push_back(static_cast<char>(data_[pos_++]));
        }
        if (!empty()) {
            ++pos_;
        }
        return out;
    }
    // A 4-byte big-endian length, then that many bytes (fewer at the end).
    std::string lengthPrefixed() {
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            length = (length << 8) | byte();
        }
        return bytes(length);
    }
    std::string bytes(size_t count) {
        const size_t n = count < size_ - pos_ ? count : size_ - pos_;
        std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }
    std::string rest() { return empty() ? std::string() : bytes(size_ - pos_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz

#endif
