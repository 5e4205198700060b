// The type is part of the client interfaces; its definition lives with them.
#ifndef ZVTL_PRINTER_LENGTH_H
#define ZVTL_PRINTER_LENGTH_H

#include "zvtlhost/Length.h"

#endif
