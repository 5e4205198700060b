#include "printer/core/RegistrySettings.h"

#include <exception>

#include "platform/SettingsStore.h"
#include "platform/Utf16Codec.h"
#include "printer/core/CoreLog.h"

namespace {

// The read buffer of a value: 2048 bytes, its terminating NUL included.
const size_t kReadBufferUnits = 1024;

// One warning line per skipped line, naming the file and the line but never
// the line's text, which may hold a secret.
void warnOfSkippedLines(const SettingsStore::SkippedLines& skipped) {
    for (const size_t number : skipped.lineNumbers) {
        lockLog();
        createLogRecord(kLogWarning, "n/a")
            << "(Core  )" << formatPrinterColumn("n/a") << "Settings file " << skipped.path << ": line "
            << number << " cannot be read and is ignored";
        flushLogRecords();
    }
}

}  // namespace

std::string readRegistryValue(const std::string& keyPath, const std::string& valueName) {
    if (keyPath.empty() || valueName.empty()) {
        return std::string();
    }
    std::u16string key;
    std::u16string name;
    std::u16string value;
    if (!toWide(keyPath, key) || !toWide(valueName, name)) {
        return std::string();
    }
    SettingsStore::SkippedLines skipped;
    const bool found = SettingsStore::read(key, name, value, &skipped);
    warnOfSkippedLines(skipped);
    if (!found) {
        return std::string();
    }
    // Data that does not fit the buffer together with its NUL fails to read.
    if (value.size() + 1 > kReadBufferUnits) {
        return std::string();
    }
    const size_t nul = value.find(u'\0');
    if (nul != std::u16string::npos) {
        value.resize(nul);
    }
    return toUtf8(value);
}

bool writeRegistryValue(const std::string& keyPath, const std::string& valueName, const std::string& value) {
    if (keyPath.empty() || valueName.empty()) {
        return false;
    }
    std::u16string key;
    std::u16string name;
    std::u16string text;
    return toWide(keyPath, key) && toWide(valueName, name) && toWide(value, text) &&
           SettingsStore::write(key, name, text);
}

bool toWide(const std::string& utf8, std::u16string& out) {
    return Utf16Codec::fromUtf8(utf8, out);
}

std::u16string toWide(const std::string& utf8) {
    std::u16string out;
    toWide(utf8, out);
    return out;
}

bool toUtf8(const std::u16string& text, std::string& out) {
    return Utf16Codec::toUtf8(text, out);
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    toUtf8(text, out);
    return out;
}

const std::string& applicationName() {
    static const std::string name;
    return name;
}

std::string registryKeyPath() {
    return "SOFTWARE\\ZV\\" + applicationName();
}

bool readPollingTimeSetting(const std::string& printerName, uint32_t& pollingTimeMs) {
    const std::string text = readRegistryValue(registryKeyPath(), "PollingTime");
    if (text.empty()) {
        return false;
    }
    // Runs on whichever thread builds an updater; nothing may escape from here.
    try {
        pollingTimeMs = static_cast<uint32_t>(std::stoi(text));
    } catch (const std::exception& e) {
        reportAssertion(__FILE__, __LINE__, std::string("Error converting pollingTime: ") + e.what());
        return false;
    }
    logCore("Getting polling time from the Windows registry = " + std::to_string(pollingTimeMs), printerName,
            kLogInfo);
    return true;
}
