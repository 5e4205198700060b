// Routes the client layer's log to a RecordingCallback for the sink's
// lifetime, starting from an empty record.
//
// Threads: made and destroyed on the test's thread, while no other thread
// writes to the client layer's log.
#ifndef ZVTL_TESTS_VRELKIT_CORE_VRELLINESSINK_H
#define ZVTL_TESTS_VRELKIT_CORE_VRELLINESSINK_H

#include <vector>

#include "vrelkit/PrinterVrel/core/VrelLog.h"

template <class Lines>
class VrelLinesSinkOf {
public:
    VrelLinesSinkOf() {
        VrelLogSink::set(&Lines::callback, 0);
        Lines::take();
    }
    ~VrelLinesSinkOf() { VrelLogSink::set(nullptr, 0); }
    VrelLinesSinkOf(const VrelLinesSinkOf&) = delete;
    VrelLinesSinkOf& operator=(const VrelLinesSinkOf&) = delete;

    // The lines so far, and the record emptied.
    std::vector<typename Lines::Line> lines() { return Lines::take(); }
};

#endif
