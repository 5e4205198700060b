// The type is part of the client interfaces; its definition lives with them.
#ifndef ZVTL_PRINTER_IMEDIASYSTEMTYPES_H
#define ZVTL_PRINTER_IMEDIASYSTEMTYPES_H

#include "zvtlhost/IMediaSystemTypes.h"

#endif
