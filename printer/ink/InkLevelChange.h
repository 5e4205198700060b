// The ink used since the last level notification of an ink element: the
// last notified level plus the negated current level, millilitres and
// picolitres negated separately.
#ifndef ZVTL_PRINTER_INKLEVELCHANGE_H
#define ZVTL_PRINTER_INKLEVELCHANGE_H

#include "printer/core/Volume.h"

Volume inkUsedSince(const Volume& lastNotified, const Volume& level);

#endif
