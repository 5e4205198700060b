// The type is part of the client interfaces; its definition lives with them.
#ifndef ZVTL_PRINTER_OPTIONALENUM_H
#define ZVTL_PRINTER_OPTIONALENUM_H

#include "zvtlhost/OptionalEnum.h"

#endif
