// Marks the functions the shared object exports; everything else is hidden.
// Every static library that goes into the shared object builds with
// ZVTL_BUILDING_LIBRARY, so a marked member is exported wherever it is defined.
#ifndef ZVTLHOST_EXPORT_H
#define ZVTLHOST_EXPORT_H

#if defined(ZVTL_BUILDING_LIBRARY)
#define ZVTL_API __attribute__((visibility("default")))
#else
#define ZVTL_API
#endif

#endif
