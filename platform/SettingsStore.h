// The current user's persistent settings: named text values under key paths,
// standing in for the per-user registry. Everything lives in one file, the
// path in ZVTLHOST_REGISTRY when that is set, otherwise
// $XDG_CONFIG_HOME/zvtlhost/registry (or $HOME/.config/zvtlhost/registry).
//
// One line per value: key path, value name and value, separated by tabs and
// escaped so that any text survives; lines that cannot be read are skipped by
// reads and kept as they are by writes. Key paths and names compare as exact
// text.
//
// Threads: any thread. One process-wide mutex serialises reads and writes, so
// the read-modify-replace of a write is never interleaved with another one of
// this process. A write replaces the file atomically (temporary file, fsync,
// rename), so a reader of any process sees the old or the new file, never a
// partial one.
#ifndef ZVTL_PLATFORM_SETTINGSSTORE_H
#define ZVTL_PLATFORM_SETTINGSSTORE_H

#include <string>

class SettingsStore {
public:
    // True and value filled when the value exists. Never creates anything.
    static bool read(const std::u16string& keyPath, const std::u16string& name, std::u16string& value);
    // Sets or replaces the value, creating the folder (0700) and the file
    // (0600) when missing. False when the text holds a surrogate unit or the
    // file cannot be read or replaced; the file is then left unchanged.
    static bool write(const std::u16string& keyPath, const std::u16string& name, const std::u16string& value);
};

#endif
