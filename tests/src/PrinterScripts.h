// Documents of the fake printer's scripts shared by the export tests.
#ifndef ZVTL_TESTS_SRC_PRINTERSCRIPTS_H
#define ZVTL_TESTS_SRC_PRINTERSCRIPTS_H

#include <string>

#include "support/FixtureDocument.h"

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

#endif
