// The type is part of the client interfaces; its definition lives with them.
#ifndef ZVTL_PRINTER_OPTIONALBITSET_H
#define ZVTL_PRINTER_OPTIONALBITSET_H

#include "zvtlhost/OptionalBitset.h"

#endif
