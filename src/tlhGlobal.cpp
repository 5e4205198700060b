// The shared object's own translation unit. The library keeps its global state
// (log locks and sinks, settings lock) in constant-initialised objects of the
// subsystem libraries, so loading the library runs no code of its own.
#include "zvtlhost/Export.h"
