// The library's persistent per-user settings ("PollingTime", "CommunityName")
// and the UTF-8 / UTF-16 conversions they go through. Values are kept as
// 16-bit text; callers give and get UTF-8.
//
// Threads: any thread. Nothing here holds state besides the application name,
// which is created on first use (thread-safe) and never changes.
#ifndef ZVTL_PRINTER_REGISTRYSETTINGS_H
#define ZVTL_PRINTER_REGISTRYSETTINGS_H

#include <cstdint>
#include <string>

// The value's text; empty when the key path or name is empty, the key or
// value is missing, the value holds 1024 or more 16-bit units (it does not fit
// the 2048-byte read buffer with its NUL) or a text cannot be converted. The
// text ends at its first NUL. A line of the settings file that cannot be read
// logs one level-2 line with the file's path and the line's number (never its
// text), the first time the file is read with that content.
std::string readRegistryValue(const std::string& keyPath, const std::string& valueName);
// False when the key path or name is empty, a text is not BMP-only UTF-8, or
// the store cannot be written.
bool writeRegistryValue(const std::string& keyPath, const std::string& valueName, const std::string& value);

// Conversions limited to characters of one 16-bit unit: malformed UTF-8, text
// beyond U+FFFF and surrogate units fail. The one-argument forms give empty
// text on failure.
bool toWide(const std::string& utf8, std::u16string& out);
std::u16string toWide(const std::string& utf8);
bool toUtf8(const std::u16string& text, std::string& out);
std::string toUtf8(const std::u16string& text);

// The process-wide application name: empty, kept so that the settings key
// can be per application.
const std::string& applicationName();
// "SOFTWARE\ZV\" followed by the application name.
std::string registryKeyPath();

// Reads "PollingTime" under registryKeyPath() for the updater thread of
// printerName. True with pollingTimeMs set (and logged) when the text starts
// with a number that fits in 32 bits; false with pollingTimeMs unchanged when
// the value is empty or missing, or after an assertion for a text that is not
// such a number.
bool readPollingTimeSetting(const std::string& printerName, uint32_t& pollingTimeMs);

#endif
