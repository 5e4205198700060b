/* Starting and stopping the library, and the settings of its two logs: the
 * core log, through which every part of the library logs, and the dump log,
 * which only the diagnostic dumps and reporters write to. Plain C.
 *
 *   initZvtlhost(myLogCallback);   // before any other call
 *   ...                            // discover, connect, dump
 *   terminateZvtlhost();           // after the last printer is disconnected
 */
#ifndef ZVTLHOST_LIFETIME_H
#define ZVTLHOST_LIFETIME_H

#include <stdbool.h>

#include "zvtlhost/Export.h"
#include "zvtlhost/LogCallback.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the library: libcurl, the TLS layer. A non-null callback then
 * receives the lines of both logs, with both thresholds at 0; a null one
 * leaves the callbacks as they were (no callback: standard output). A second
 * call logs that the library is already started and returns true. False when
 * a part of the start-up failed (the library counts as started all the same).
 * Threads: call it first, never alongside another call of the library. The
 * callback runs with the log locks held and must not call the library. */
ZVTL_API bool initZvtlhost(LogCallback callback);

/* Stops what initZvtlhost started; false when the library was not started.
 * It first waits until every disconnect already made has finished, also one
 * that a library thread finishes (made inside a callback), and its threads
 * have ended. The log callbacks stay installed. Threads: call it last, after
 * the last printer is disconnected, never alongside another call of the
 * library nor inside a callback. */
ZVTL_API bool terminateZvtlhost(void);

/* Sets the threshold of both logs: lines of a lower level are dropped
 * (0 information, 1 detail, 2 warning, 3 error). Threads: set it before other
 * work; lines logged meanwhile by other threads may see either value. */
ZVTL_API void zvtlSetLogLevel(int level);

/* The dump log's threshold. When the two thresholds differ it also prints a
 * warning on standard output. Threads: any thread. */
ZVTL_API int zvtlGetLogLevel(void);

/* Sets the dump log's callback (null: standard output) and its threshold to
 * 0; the core log is untouched. Threads: set it before other work. The
 * callback runs with the log locks held and must not call the library. */
ZVTL_API void TLBpub_setSDKLogCallback(LogCallback callback);

#ifdef __cplusplus
}
#endif

#endif
