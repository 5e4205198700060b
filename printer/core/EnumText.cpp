/*
 * Translates between numbers and names using tables the caller supplies. The enum functions search
 * value and name pairs from the front, while the bit functions take the array index as the bit
 * number. The prefix is put before each single name, and enumFromString needs the same prefix to
 * recognise a text again.
 */
#include "printer/core/EnumText.h"

std::string enumToString(const EnumName* table, size_t count, int32_t value, const std::string& prefix) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].value == value) {
            return prefix + table[i].name;
        }
    }
    return std::string();
}

namespace {
// Compares in two parts, so no joined string is built for each table entry.
bool matches(const std::string& text, const std::string& prefix, const char* name) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
           text.compare(prefix.size(), std::string::npos, name) == 0;
}
}  // namespace

// Two passes, because several values may share a name: a text that fits the fallback entry reads
// as the fallback wherever that entry stands, otherwise the first match in table order wins.
bool enumFromString(const EnumName* table, size_t count, int32_t fallbackValue, const std::string& text,
                    const std::string& prefix, int32_t& value) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].value == fallbackValue && matches(text, prefix, table[i].name)) {
            value = fallbackValue;
            return true;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (matches(text, prefix, table[i].name)) {
            value = table[i].value;
            return true;
        }
    }
    return false;
}

std::string bitsToString(const char* const* names, size_t count, uint64_t bits, const char* emptyWord,
                         const std::string& prefix) {
    std::string text;
    const char* separator = "";
    // Shifting a 64-bit value by 64 is undefined, hence the separate full mask; 3 names give the
    // mask 7.
    uint64_t known = count >= 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1);
    // With 3 names, bits 8 counts as empty and yields emptyWord, while bits 5 yields names 0 and 2
    // joined.
    if ((bits & known) == 0 && emptyWord != nullptr) {
        text += prefix;
        text += emptyWord;
        separator = "|";
    }
    for (size_t bit = 0; bit < count && bit < 64; ++bit) {
        if ((bits >> bit) & 1u) {
            text += separator;
            text += prefix;
            text += names[bit];
            separator = "|";
        }
    }
    return text;
}

std::vector<std::string> bitsToStringList(const char* const* names, size_t count, uint64_t bits,
                                          const std::string& prefix) {
    std::vector<std::string> list;
    for (size_t bit = 0; bit < count && bit < 64; ++bit) {
        if ((bits >> bit) & 1u) {
            list.push_back(prefix + names[bit]);
        }
    }
    return list;
}
