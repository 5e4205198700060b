#include "printer/core/Volume.h"

namespace {

constexpr int64_t kPicolitresPerMillilitre = 1000000000;

}  // namespace

Volume& Volume::operator+=(const Volume& other) {
    // 64-bit sums: two 32-bit fields cannot overflow them. Dividing instead of
    // subtracting once keeps the invariant even for an operand built outside it.
    int64_t ml = static_cast<int64_t>(millilitres) + other.millilitres;
    int64_t pl = static_cast<int64_t>(picolitres) + other.picolitres;
    ml += pl / kPicolitresPerMillilitre;
    pl %= kPicolitresPerMillilitre;
    if (pl > 0 && ml < 0) {
        ml += 1;
        pl -= kPicolitresPerMillilitre;
    } else if (pl < 0 && ml > 0) {
        ml -= 1;
        pl += kPicolitresPerMillilitre;
    }
    // Millilitres beyond 32 bits wrap; no real ink amount comes near that.
    millilitres = static_cast<int32_t>(ml);
    picolitres = static_cast<int32_t>(pl);
    return *this;
}
