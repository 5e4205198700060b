// Redirects descriptor 1 into a temporary file for the capture's lifetime, so
// that a test can read what the library wrote to standard output (through
// std::cout or stdio alike). take() restores descriptor 1 and returns the text.
#ifndef ZVTL_TESTS_SUPPORT_STDOUTCAPTURE_H
#define ZVTL_TESTS_SUPPORT_STDOUTCAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

class StdoutCapture {
public:
    StdoutCapture() : file_(std::tmpfile()) {
        std::cout.flush();
        std::fflush(stdout);
        if (file_ != nullptr) {
            saved_ = dup(1);
            dup2(fileno(file_), 1);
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
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) {
            return;
        }
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_ = -1;
};

#endif
