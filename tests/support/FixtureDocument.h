// A fake-printer fixture read as a document of its own, for tests that parse
// it without the fake printer: its namespace placeholders ("{{ns:PREFIX}}")
// become URIs of the test's own, which the bindings accept as they read by
// local names.
#ifndef ZVTL_TESTS_SUPPORT_FIXTUREDOCUMENT_H
#define ZVTL_TESTS_SUPPORT_FIXTUREDOCUMENT_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FakePrinterProcess.h"

// The fixture folder: beside the fake printer's sources, or found up from the
// working folder (the compiler may record source paths relative to the build
// folder). Empty text when the file is not found.
inline std::string fixtureDocument(const std::string& name) {
    const std::filesystem::path tail = std::filesystem::path("testing") / "fakeprinter" / "fixtures" / name;
    std::filesystem::path file = std::filesystem::path(FakePrinterProcess::sourceDir()) / "fixtures" / name;
    for (std::filesystem::path dir = std::filesystem::current_path();
         !std::filesystem::is_regular_file(file) && dir != dir.parent_path(); dir = dir.parent_path()) {
        file = dir / tail;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string out = text.str();
    for (size_t at = out.find("{{ns:"); at != std::string::npos; at = out.find("{{ns:", at)) {
        const size_t end = out.find("}}", at);
        if (end == std::string::npos) {
            break;
        }
        out.replace(at, end + 2 - at, "urn:test:" + out.substr(at + 5, end - at - 5));
    }
    return out;
}

#endif
