// One variable binding of a request or an answer: the identifier and, in an
// answer, the value the agent sent (INTEGER, OCTET STRING bytes, or another
// syntax in its printable form).
//
// Threads: a value type.
#ifndef ZVTL_LEGACY_VB_H
#define ZVTL_LEGACY_VB_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "legacy/Oid.h"

namespace Snmp_pp {

// The SMI syntaxes the readers tell apart (their BER tags).
enum : uint8_t { sNMP_SYNTAX_NONE = 0x00, sNMP_SYNTAX_INT32 = 0x02, sNMP_SYNTAX_OCTETS = 0x04 };

class Vb {
public:
    // The size of the media-name buffer, its terminating zero included.
    static constexpr size_t kOctetBufferSize = 1024;

    Vb() = default;
    explicit Vb(const Oid& oid) : oid_(oid) {}

    const Oid& get_oid() const { return oid_; }
    bool has_value() const { return syntax_ != sNMP_SYNTAX_NONE; }
    uint8_t get_syntax() const { return syntax_; }

    // True, with value set, for an INTEGER.
    bool get_value(int32_t& value) const;
    // The bytes of an OCTET STRING; empty for other syntaxes.
    const std::string& octets() const { return bytes_; }
    // Decimal for an INTEGER; the bytes of a printable OCTET STRING (printable
    // characters, CR and LF), else its upper-case hex pairs joined by blanks;
    // the agent's printable form for other syntaxes.
    std::string get_printable_value() const;

    void set_integer(int32_t value);
    void set_octets(const std::string& bytes);
    void set_other(uint8_t syntax, const std::string& printable);

    // The readers' value text: empty without a value or for two bytes or
    // fewer; the bytes from the third on when they are all printable, else
    // the hex rendering of the whole value; the printable form of a value
    // that is not an OCTET STRING.
    std::string valueText() const;
    // The OCTET STRING's bytes into buffer (kOctetBufferSize bytes), at most
    // kOctetBufferSize - 1 of them, then a zero byte. False for other
    // syntaxes, leaving buffer as it was.
    bool copyOctets(char* buffer, size_t& length) const;

    static std::string hexRendering(const std::string& bytes);

private:
    Oid oid_;
    uint8_t syntax_ = sNMP_SYNTAX_NONE;
    int32_t integer_ = 0;
    std::string bytes_;
    std::string printable_;
};

}  // namespace Snmp_pp

#endif
