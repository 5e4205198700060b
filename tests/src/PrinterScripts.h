// Documents of the fake printer's scripts shared by the export tests.
#ifndef ZVTL_TESTS_SRC_PRINTERSCRIPTS_H
#define ZVTL_TESTS_SRC_PRINTERSCRIPTS_H

#include <cstdint>
#include <string>

#include "support/FixtureDocument.h"
#include "ws/support/JobQueueTestSupport.h"
#include "ws/support/WsRetrievalTestSupport.h"

// A second-generation DeviceStatus whose one status is status.
inline std::string deviceStatusDocument(const std::string& status) {
    return "<tlws:DeviceStatus xmlns:tlws='urn:any'><tlws:StatusOverview><tlws:MostRelevantStatus>" + status +
           "</tlws:MostRelevantStatus><tlws:StatusList><tlws:Status>" + status +
           "</tlws:Status></tlws:StatusList><tlws:StatusSeverity>Ok</tlws:StatusSeverity></"
           "tlws:StatusOverview></tlws:DeviceStatus>";
}

// A fixture on one line, as a script's body takes it.
inline std::string oneLineFixture(const std::string& name) {
    std::string text = fixtureDocument(name);
    for (char& c : text) {
        c = c == '\n' ? ' ' : c;
    }
    return text;
}

// A printer with one job queue whose one job changes at each poll from the
// second read on (between Processing and Printing), for some seconds, and
// for every connection anew (the routes follow the modification number the
// client asks from). https: "on", or "off" for plain HTTP only.
inline std::string jobQueueScript(const std::string& https = "on") {
    const auto jobs = [](uint32_t modification) {
        const char* status = modification % 2 == 0 ? "Printing" : "Processing";
        return jobs2(modification, "Running",
                     {printJob2(kJobA, std::string("<tlws:Status><tlws:JobStatus>") + status +
                                           "</tlws:JobStatus></tlws:Status>")});
    };
    constexpr uint32_t kFirst = 7;
    constexpr uint32_t kLast = 200;
    std::string routes = bodies(jobsGet("/jq/P", 0), {jobs(kFirst)});
    for (uint32_t from = kFirst; from <= kLast; ++from) {
        routes += "," + bodies(jobsGet("/jq/P", from), {jobs(from < kLast ? from + 1 : from)});
    }
    return script(bodies(kDiscoveryRoute, {discovery2({{"JobQueueSystem", "/jq", 1}})}) + "," +
                      bodies("GET /jq/JobQueueCollection",
                             {queueCollection2({{"P", "Print", "Persistent", "/jq/P"}})}) +
                      "," + routes,
                  https);
}

#endif
