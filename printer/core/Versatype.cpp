/*
 * Stores a value in the slot that its kind selects and converts it on reading. Bools and unsigned
 * integers share unsignedValue, signed integers share signedValue, and both real kinds share real,
 * so the views and toString must look at kind before touching a slot. Comparison first asks
 * hasType whether the left side accepts the right side's kind, then reads two numbers through the
 * view that widerKind picks.
 */
#include "printer/core/Versatype.h"

#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "printer/core/TruncateReal.h"

namespace {

// Every number fits; snprintf cuts a longer text (a "%f" of a huge real)
// within the buffer.
constexpr size_t kNumberBufferSize = 128;

template <class... Args>
std::string formatNumber(const char* format, Args... args) {
    char buffer[kNumberBufferSize];
    const int written = std::snprintf(buffer, sizeof buffer, format, args...);
    // snprintf returns the length it wanted, so a large result means a cut text, which is still
    // terminated; only a negative one is a failure.
    return written < 0 ? std::string() : std::string(buffer);
}

// The kind whose view two numeric kinds (2 to 7) are compared through.
int32_t widerKind(int32_t a, int32_t b) {
    auto either = [a, b](int32_t k) { return a == k || b == k; };
    // Tested from the highest kind down, so the first match wins. KindInt32 against KindUInt32 is
    // compared as KindUInt32, where -1 reads as 4294967295; KindInt64 against KindUInt32 is
    // compared as KindInt64.
    if (either(Versatype::KindDouble)) {
        return Versatype::KindDouble;
    }
    if (either(Versatype::KindFloat)) {
        return Versatype::KindFloat;
    }
    if (either(Versatype::KindUInt64)) {
        return Versatype::KindUInt64;
    }
    if (either(Versatype::KindInt64)) {
        return Versatype::KindInt64;
    }
    if (either(Versatype::KindUInt32)) {
        return Versatype::KindUInt32;
    }
    return Versatype::KindInt32;
}

// The numeric views share one rule: the stored number of the kind converted
// to T, 0 for kinds without a number.
template <class T>
T numericView(const Versatype& v, T (*fromReal)(double)) {
    switch (v.kind) {
        case Versatype::KindBool:
        case Versatype::KindUInt32:
        case Versatype::KindUInt64:
            // Integers are cast and wrap, while reals go through fromReal, which saturates for the
            // integer views. Read by asUInt32, a KindUInt64 of 4294967296 gives 0, but a
            // KindDouble of the same size gives 4294967295.
            return static_cast<T>(v.unsignedValue);
        case Versatype::KindInt32:
        case Versatype::KindInt64:
            return static_cast<T>(v.signedValue);
        case Versatype::KindFloat:
        case Versatype::KindDouble:
            return fromReal(v.real);
        default:
            return T();
    }
}

float realToFloat(double d) {
    // A value stored from a float was widened without loss, so it comes back unchanged.
    return static_cast<float>(d);
}
double realToDouble(double d) {
    return d;
}

}  // namespace

Versatype::Versatype() {
    reset();
}

Versatype::Versatype(bool v) {
    reset();
    kind = KindBool;
    // Held as 0 or 1 in the unsigned slot, so numericView needs no path of its own for bools.
    unsignedValue = v ? 1 : 0;
    unsignedMax = 1;
}

Versatype::Versatype(int32_t v) {
    reset();
    kind = KindInt32;
    signedValue = v;
    signedMin = std::numeric_limits<int32_t>::min();
    signedMax = std::numeric_limits<int32_t>::max();
}

Versatype::Versatype(uint32_t v) {
    reset();
    kind = KindUInt32;
    unsignedValue = v;
    unsignedMax = std::numeric_limits<uint32_t>::max();
}

Versatype::Versatype(int64_t v) {
    reset();
    kind = KindInt64;
    signedValue = v;
    signedMin = std::numeric_limits<int64_t>::min();
    signedMax = std::numeric_limits<int64_t>::max();
}

Versatype::Versatype(uint64_t v) {
    reset();
    kind = KindUInt64;
    unsignedValue = v;
    unsignedMax = std::numeric_limits<uint64_t>::max();
}

Versatype::Versatype(float v) {
    reset();
    kind = KindFloat;
    real = v;
    // FLT_MIN is the smallest positive normal value, not the lowest one, hence the negated
    // maximum.
    realMin = -FLT_MAX;
    realMax = FLT_MAX;
}

Versatype::Versatype(double v) {
    reset();
    kind = KindDouble;
    real = v;
    realMin = -DBL_MAX;
    realMax = DBL_MAX;
}

Versatype::Versatype(const std::string& v) {
    reset();
    kind = KindText;
    text = v;
}

// Building a std::string from null is undefined, so null becomes an empty text. The kind is then
// KindText, not KindEmpty.
Versatype::Versatype(const char* v) : Versatype(std::string(v == nullptr ? "" : v)) {}

// The scalar fields have no initialisers, so each constructor has to pass through here before
// setting its own. A new field must be cleared here as well, or it would start indeterminate and
// survive a change of kind.
void Versatype::reset() {
    kind = KindEmpty;
    flag = true;
    real = 0.0;
    signedValue = 0;
    unsignedValue = 0;
    text.clear();
    bytes.clear();
    pointer = nullptr;
    realMin = 0.0;
    realMax = 0.0;
    signedMin = 0;
    signedMax = 0;
    unsignedMin = 0;
    unsignedMax = 0;
}

bool Versatype::hasType(int32_t k) const {
    if (k == KindEmpty) {
        return kind == KindEmpty;
    }
    // Any numeric kind stands for all of them here, so an int32 answers true when asked for a
    // double.
    if (k >= KindBool && k <= KindDouble) {
        return kind >= KindBool && kind <= KindText;
    }
    if (k >= KindText && k <= KindPointer) {
        return kind == k;
    }
    return false;
}

bool Versatype::toBool() const {
    switch (kind) {
        case KindBool:
        case KindUInt32:
        case KindUInt64:
            return unsignedValue != 0;
        case KindInt32:
        case KindInt64:
            return signedValue != 0;
        case KindFloat:
        case KindDouble:
            return real != 0.0;  // NaN counts as true
        case KindText:
            return !text.empty();
        case KindBytes:
            return !bytes.empty();
        case KindPointer:
            return pointer != nullptr;
        default:
            return false;
    }
}

float Versatype::asFloat() const {
    return numericView<float>(*this, realToFloat);
}
double Versatype::asDouble() const {
    return numericView<double>(*this, realToDouble);
}
uint32_t Versatype::asUInt32() const {
    return numericView<uint32_t>(*this, truncateReal<uint32_t>);
}
int32_t Versatype::asInt32() const {
    return numericView<int32_t>(*this, truncateReal<int32_t>);
}
int64_t Versatype::asInt64() const {
    return numericView<int64_t>(*this, truncateReal<int64_t>);
}
uint64_t Versatype::asUInt64() const {
    return numericView<uint64_t>(*this, truncateReal<uint64_t>);
}

void* Versatype::asPointer() const {
    return kind == KindPointer ? pointer : nullptr;
}

std::string Versatype::toString() const {
    switch (kind) {
        case KindBool:
            return unsignedValue != 0 ? "true" : "false";
        case KindInt32:
            // The slot is 64 bits wide; the cast gives the variadic call the exact type its format
            // reads, without which the behaviour is undefined. The same holds for the integer
            // cases below.
            return formatNumber("%d", static_cast<int32_t>(signedValue));
        case KindUInt32:
            return formatNumber("%u", static_cast<uint32_t>(unsignedValue));
        case KindInt64:
            return formatNumber("%lld", static_cast<long long>(signedValue));
        case KindUInt64:
            return formatNumber("%llu", static_cast<unsigned long long>(unsignedValue));
        case KindFloat:
        case KindDouble:
            // Prints six decimals: 0.1 gives "0.100000" and 0.0000001 gives "0.000000", so the
            // text may not read back as the same number.
            return formatNumber("%f", real);
        case KindPointer:
            return formatNumber("%p", pointer);
        case KindText:
            return text;
        case KindBytes: {
            static const char kHexDigits[] = "0123456789ABCDEF";
            std::string hex;
            hex.reserve(bytes.size() * 2);
            for (uint8_t byte : bytes) {
                // The high half of the byte comes first, so 10 gives "0A" and each byte takes
                // exactly two characters.
                hex.push_back(kHexDigits[byte >> 4]);
                hex.push_back(kHexDigits[byte & 0x0F]);
            }
            return hex;
        }
        default:
            return std::string();
    }
}

bool Versatype::operator==(const Versatype& other) const {
    if (!hasType(other.kind)) {
        return false;
    }
    switch (kind) {
        case KindEmpty:
            return true;
        case KindText:
            return text == other.text;
        case KindBytes:
            return bytes == other.bytes;
        case KindPointer:
            return pointer == other.pointer;
        // A bool compares by truth, so true equals an int32 of 5.
        case KindBool:
            return toBool() == other.toBool();
        default:
            break;
    }
    // Mirrors the KindBool case for a bool on the right. Without it widerKind would choose
    // KindInt32 for 5 and true, and 5 would differ from 1.
    if (other.kind == KindBool) {
        return toBool() == other.toBool();
    }
    if (other.kind >= KindText) {
        return false;
    }
    switch (widerKind(kind, other.kind)) {
        case KindDouble:
            // A float meets a double at double precision, so 0.1f does not equal 0.1.
            return asDouble() == other.asDouble();
        case KindFloat:
            // An integer is rounded to float first, so an int32 of 16777217 equals a float of
            // 16777216.
            return asFloat() == other.asFloat();
        case KindUInt64:
            return asUInt64() == other.asUInt64();
        case KindInt64:
            return asInt64() == other.asInt64();
        case KindUInt32:
            return asUInt32() == other.asUInt32();
        default:
            return asInt32() == other.asInt32();
    }
}
