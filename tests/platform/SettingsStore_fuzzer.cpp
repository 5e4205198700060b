// The settings file as a user or another program may have left it: every
// value the library reads ("PollingTime" converted, "SignatureKeyV1"
// decoded), one write and a re-read. Lines that reads skip must come through
// the write byte for byte.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "WS/documents/SignatureVerifier.h"
#include "fuzz/FuzzSupport.h"
#include "platform/SettingsStore.h"
#include "printer/core/RegistrySettings.h"

namespace {

const std::string& registryPath() {
    fuzz::quietLogs();
    return fuzz::privateSettings();
}

std::string fileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's lines as the store splits them: at LF, with the LF.
std::string lineAt(const std::string& content, size_t number) {
    size_t start = 0;
    for (size_t n = 1; n < number; ++n) {
        start = content.find('\n', start);
        if (start == std::string::npos) {
            return std::string();
        }
        ++start;
    }
    const size_t end = content.find('\n', start);
    return content.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = registryPath();
    const std::string content(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }

    SettingsStore::SkippedLines skipped;
    std::u16string value;
    SettingsStore::read(toWide(registryKeyPath()), u"PollingTime", value, &skipped);
    uint32_t pollingTimeMs = 0;
    readPollingTimeSetting("P", pollingTimeMs);
    for (const char* name : {"CommunityName", "CAFile", "CAPath", "SignatureKeyV1"}) {
        readRegistryValue(registryKeyPath(), name);
    }
    SignatureVerifier::getSignatureKey("1");

    if (!writeRegistryValue(registryKeyPath(), "PollingTime", "1000")) {
        return 0;
    }
    const std::string written = fileContent(path);
    for (size_t number : skipped.lineNumbers) {
        const std::string line = lineAt(content, number);
        if (written.find(line) == std::string::npos) {
            std::fprintf(stderr, "skipped line %zu did not survive the write\n", number);
            std::abort();
        }
    }
    if (readRegistryValue(registryKeyPath(), "PollingTime") != "1000") {
        std::fprintf(stderr, "the value written does not read back\n");
        std::abort();
    }
    return 0;
}
