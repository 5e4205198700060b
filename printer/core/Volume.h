// An amount of ink or liquid: whole millilitres plus the rest in picolitres
// (10^9 picolitres make one millilitre). The change unit of ink-level
// subscriptions. After every addition |picolitres| < 10^9 and the two fields
// never have opposite signs.
#ifndef ZVTL_PRINTER_VOLUME_H
#define ZVTL_PRINTER_VOLUME_H

#include <cstdint>

class Volume {
public:
    Volume() : Volume(0, 0) {}
    Volume(int32_t ml, int32_t pl) : millilitres(ml), picolitres(pl) {}

    Volume& operator+=(const Volume& other);
    bool operator==(const Volume& other) const {
        return millilitres == other.millilitres && picolitres == other.picolitres;
    }

    int32_t millilitres;
    int32_t picolitres;
};

#endif
