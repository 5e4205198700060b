// Redirects descriptor 1 (or 2) into a temporary file for the capture's
// lifetime, so that a test can read what the library wrote to standard output
// or standard error (through the iostreams or stdio alike). take() restores
// the descriptor and returns the text.
#ifndef ZVTL_TESTS_SUPPORT_STDOUTCAPTURE_H
#define ZVTL_TESTS_SUPPORT_STDOUTCAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "support/CaptureCopy.h"

class StdoutCapture {
public:
    explicit StdoutCapture(int fd = 1) : fd_(fd), file_(std::tmpfile()) {
        flushStreams();
        if (file_ != nullptr) {
            saved_ = dup(fd_);
            dup2(fileno(file_), fd_);
        }
    }
    ~StdoutCapture() {
        restore();
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string take() {
        restore();
        std::string text;
        if (file_ == nullptr) {
            return text;
        }
        std::fseek(file_, 0, SEEK_SET);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            text.append(buffer, n);
        }
        CaptureCopy::append("stdout", text);
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) {
            return;
        }
        flushStreams();
        dup2(saved_, fd_);
        close(saved_);
        saved_ = -1;
    }

    static void flushStreams() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(stdout);
        std::fflush(stderr);
    }

    int fd_;
    std::FILE* file_;
    int saved_ = -1;
};

#endif
