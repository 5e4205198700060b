// One case of the scale benchmark: N printers of one kind connected through
// the public API to many-address fakes, created evenly over one polling
// period (or all at once), every first walk awaited, a steady window
// measured, then every printer disconnected. The figures are those of this
// process only; the fakes' counters add connections, handshakes and the
// change times that the latency is measured from.
//
//   ScaleCase::Spec spec{"ws_kept_100_5000", ScaleCase::Kind::WebServices, 100, 5000};
//   ScaleCase::Result r = ScaleCase(spec).run();
//   for (auto& f : r.figures) ...   // name, value; -1 where not measured
//
// initZvtlhost must have been called with ScaleCase::countLine as the log
// callback, and ZVTLHOST_REGISTRY must name a file this class may rewrite.
//
// Threads: run() on one client thread; the printers' subscribers are called
// on their updater threads.
#ifndef ZVTL_BENCH_SCALE_SCALECASE_H
#define ZVTL_BENCH_SCALE_SCALECASE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ScaleCase {
public:
    enum class Kind { WebServices, Rest, Legacy };

    struct Spec {
        std::string name;
        Kind kind = Kind::WebServices;
        size_t printers = 100;
        uint32_t periodMs = 5000;
        bool keepAlive = true;      // false: the fake closes after each reply
        bool allAtOnce = false;     // false: creates spread over one period
        bool systemBundle = false;  // "CAFile": the system's bundle plus the test CA
        int windowSeconds = 60;
        bool everyPrinterChanges = true;  // wait until the window holds a change of each
        bool targets = false;             // check the targets of the reference case
    };

    struct Result {
        std::vector<std::pair<std::string, double>> figures;
        bool completed = false;  // every first walk done, window measured
        bool tornDown = false;   // threads, descriptors, connections back
        std::string problem;     // why not, in words
    };

    explicit ScaleCase(Spec spec) : spec_(std::move(spec)) {}
    Result run();

    // The log callback: counts lines, and warnings and errors apart.
    static void countLine(int level, const char* line);

private:
    Spec spec_;
};

#endif
