// The model's variant value: empty, a bool, a 32- or 64-bit signed or
// unsigned integer, a float or double, a text, a byte array or an untyped
// pointer. Papers, output devices and the identification's feature maps keep
// their typed properties in it. Each kind also carries its numeric range; the
// range is informative and never enforced.
//
// The fields are public: the byte-array and pointer kinds have no
// constructor and are filled by the back-ends after reset().
#ifndef ZVTL_PRINTER_VERSATYPE_H
#define ZVTL_PRINTER_VERSATYPE_H

#include <cstdint>
#include <string>
#include <vector>

class Versatype {
public:
    enum Kind : int32_t {
        KindEmpty = 0,
        KindBool = 1,
        KindInt32 = 2,
        KindUInt32 = 3,
        KindInt64 = 4,
        KindUInt64 = 5,
        KindFloat = 6,
        KindDouble = 7,
        KindText = 8,
        KindBytes = 9,
        KindPointer = 10,
    };

    Versatype();
    explicit Versatype(bool v);
    explicit Versatype(int32_t v);
    explicit Versatype(uint32_t v);
    explicit Versatype(int64_t v);
    explicit Versatype(uint64_t v);
    // Stored widened to double.
    explicit Versatype(float v);
    explicit Versatype(double v);
    explicit Versatype(const std::string& v);
    explicit Versatype(const char* v);

    // Back to the empty kind: every number 0, text and bytes empty, pointer
    // null, flag true.
    void reset();

    // k 0: empty; k 1 to 7: any numeric kind or text; k 8 to 10: exactly k.
    bool hasType(int32_t k) const;

    // Numeric views. Texts are never parsed; kinds without a number give 0
    // (toBool: whether the text, bytes or pointer is non-empty).
    bool toBool() const;
    float asFloat() const;
    double asDouble() const;
    uint32_t asUInt32() const;
    int32_t asInt32() const;
    int64_t asInt64() const;
    uint64_t asUInt64() const;
    void* asPointer() const;

    // Numbers in printf form ("%d", "%u", "%lld", "%llu", "%f", "%p"), bools
    // as "true"/"false", bytes as upper-case hexadecimal.
    std::string toString() const;

    // Not symmetric: the left side decides which kinds it can be compared
    // with (a text accepts numbers, a number does not accept a text).
    bool operator==(const Versatype& other) const;

    int32_t kind;
    bool flag;
    double real;                 // kinds 6 and 7
    int64_t signedValue;         // kinds 2 and 4
    uint64_t unsignedValue;      // kinds 1, 3 and 5
    std::string text;            // kind 8
    std::vector<uint8_t> bytes;  // kind 9
    void* pointer;               // kind 10, not owned
    double realMin;
    double realMax;
    int64_t signedMin;
    int64_t signedMax;
    uint64_t unsignedMin;
    uint64_t unsignedMax;
};

#endif
