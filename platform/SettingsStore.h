// The current user's persistent settings: named text values under key paths,
// standing in for the per-user registry. Everything lives in one file, the
// path in ZVTLHOST_REGISTRY when that is set, otherwise
// $XDG_CONFIG_HOME/zvtlhost/registry (or $HOME/.config/zvtlhost/registry).
//
// One line per value: key path, value name and value, separated by one tab
// each. Writes escape backslash, tab, line ends and NUL (\\ \t \n \r \0) so
// that any text survives; reads take a backslash before any other character,
// or at the end of a field, as itself, so that a line written by hand with
// single backslashes (SOFTWARE\ZV\) reads as meant. A line may end in CR LF.
// Lines that still cannot be read (another number of tabs, text that is not
// UTF-8 of 16-bit characters) are skipped by reads and kept as they are by
// writes. Key paths and names compare as exact text.
//
// Threads: any thread. One process-wide mutex serialises reads and writes, so
// the read-modify-replace of a write is never interleaved with another one of
// this process. A write replaces the file atomically (temporary file, fsync,
// rename), so a reader of any process sees the old or the new file, never a
// partial one.
#ifndef ZVTL_PLATFORM_SETTINGSSTORE_H
#define ZVTL_PLATFORM_SETTINGSSTORE_H

#include <cstddef>
#include <string>
#include <vector>

class SettingsStore {
public:
    // The lines of one file that reads skip, for a warning.
    struct SkippedLines {
        std::string path;
        std::vector<size_t> lineNumbers;  // counted from 1
    };

    // True and value filled when the value exists. Never creates anything.
    // With skipped, the file's unreadable lines are listed there the first
    // time this process reads that file with that content; reads of the same
    // content after it list none, so each bad line is reported once.
    static bool read(const std::u16string& keyPath, const std::u16string& name, std::u16string& value,
                     SkippedLines* skipped = nullptr);
    // Sets or replaces the value, creating the folder (0700) and the file
    // (0600) when missing. False when the text holds a surrogate unit or the
    // file cannot be read or replaced; the file is then left unchanged.
    static bool write(const std::u16string& keyPath, const std::u16string& name, const std::u16string& value);
};

#endif
