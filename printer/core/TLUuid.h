// A UUID held as its normalised text: empty for the nil UUID, otherwise the
// five hyphen-joined groups of 8, 4, 4, 4 and 12 upper-case hexadecimal
// digits, without braces. Texts of other Uuid objects are taken unchanged.
// No shared state; a value type.
#ifndef ZVTL_PRINTER_TLUUID_H
#define ZVTL_PRINTER_TLUUID_H

#include <cstdint>
#include <string>

#include "printer/core/Uuid.h"

namespace Tolvane {

class TLUuid : public Uuid {
public:
    // The nil UUID (empty text).
    TLUuid();
    // The normalised form of text, braces optional.
    explicit TLUuid(const std::string& text);
    // The other's text as it is, not normalised.
    explicit TLUuid(const Uuid& other);

    std::string toString() const override;
    // The same text without a copy, for look-ups keyed by it.
    const std::string& text() const { return text_; }
    bool isEmpty() const override;
    // Byte-wise comparison of the texts; case matters.
    bool operator!=(const Uuid& other) const override;
    bool operator==(const Uuid& other) const override;
    Uuid* clone() const override;

    // The key order of the job model's UUID maps: true when other's text
    // sorts before this one's in byte order, i.e. the reverse of text order.
    bool operator<(const Uuid& other) const;

private:
    std::string text_;
};

}  // namespace Tolvane

// Reads up to five hyphen-separated hexadecimal groups (braces optional;
// anything that is not hexadecimal reads as 0) and formats them with
// formatUuidFields. Never fails.
std::string normalizeUuidText(const std::string& text);
// The upper-case text of the five fields (d5: its low 48 bits), or the empty
// text when all are 0.
std::string formatUuidFields(uint32_t d1, uint16_t d2, uint16_t d3, uint16_t d4, uint64_t d5);

#endif
