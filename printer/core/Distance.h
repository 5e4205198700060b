// The type is part of the client interfaces; its definition lives with them.
#ifndef ZVTL_PRINTER_DISTANCE_H
#define ZVTL_PRINTER_DISTANCE_H

#include "zvtlhost/Distance.h"

#endif
