// The exported start, stop and log-level functions.
#include <iostream>

#include "printer/core/CoreLog.h"
#include "src/tlhGlobal.h"
#include "updaterThread/RegistryFinisher.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "zvtlhost/Lifetime.h"

bool initZvtlhost(LogCallback callback) {
    const bool result = initTlhGlobal();
    // Also on a repeated call: the client's newest callback takes over.
    if (callback != nullptr) {
        CoreLogSink::set(callback, 0);
        VrelLogSink::set(callback, 0);
    }
    return result;
}

bool terminateZvtlhost(void) {
    // Every teardown under way finishes first, its threads joined: those
    // the finisher does and those a polling thread hands it after its loop.
    Tolvane::RegistryFinisher::instance().drain();
    return terminateTlhGlobal();
}

void zvtlSetLogLevel(int level) {
    CoreLogSink::setThreshold(level);
    VrelLogSink::setThreshold(level);
}

int zvtlGetLogLevel(void) {
    const int vrel = VrelLogSink::threshold();
    const int core = CoreLogSink::threshold();
    if (vrel != core) {
        // Straight to standard output: neither sink is the place for a
        // warning about the sinks themselves.
        std::cout << "WARNING: log severity in vrelkit (" << vrel << ") and non-vrelkit (" << core
                  << ") APIs differ" << std::endl;
    }
    return vrel;
}

void TLBpub_setSDKLogCallback(LogCallback callback) {
    VrelLogSink::set(callback, 0);
}
