// The client's log sink: receives every delivered log line of the library.
#ifndef ZVTLHOST_LOGCALLBACK_H
#define ZVTLHOST_LOGCALLBACK_H

#ifdef __cplusplus
extern "C" {
#endif

// Called with the line's level (0 information, 1 detail, 2 warning, 3 error)
// and one NUL-terminated line that is valid only during the call. It runs on
// the logging thread with the library's log locks held; a line it logs
// through the library itself is delivered with the next flush.
typedef void (*LogCallback)(int level, const char* line);

#ifdef __cplusplus
}
#endif

#endif
