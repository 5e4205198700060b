// Stops the printers a client left connected when the process exits, so
// that no polling thread, job-model callback or REST task still runs while
// static destruction frees what they use (the finisher, OpenSSL, the
// library's static objects). Each is torn down as by its last disconnect.
// The first connect arms it; registered from the shared object, the stop
// also runs when the library is unloaded.
//
// Threads: arm from any thread; the first call registers the stop with
// atexit, later ones return at once. Everything the stop uses is built
// before that registration, so it is destroyed after the stop has run. The
// stop runs on the thread that calls exit; on a job-model event worker or a
// REST task thread it does nothing, since the teardown would wait for that
// very thread. On a printer's own polling thread that printer's objects are
// left to the end of its loop, as by a disconnect from its callback.
#ifndef ZVTL_SRC_REGISTRY_PRINTEREXITSTOP_H
#define ZVTL_SRC_REGISTRY_PRINTEREXITSTOP_H

namespace Tolvane {

class PrinterExitStop {
public:
    static void arm();

private:
    static void stopAll();
};

}  // namespace Tolvane

#endif
