// The secrets every test uses, in one place, so that the suite's secret scan
// (tests/scripts/secret-scan.sh reads every kName = "text" line from here)
// looks for exactly what the tests hand to the library: the REST passwords
// of user kUser (the one a printer starts with, the one a credential update
// brings, another printer's, one that needs escaping in JSON), the prefix of
// the tokens the fake REST printer issues (testing/fakerest: "tok-1",
// "tok-2", ...), and the SNMP community of the polled legacy agents, which
// begins every other community a test hands over (community()).
#ifndef ZVTL_TESTS_SUPPORT_TESTSECRETS_H
#define ZVTL_TESTS_SUPPORT_TESTSECRETS_H

#include <string>

namespace testsecrets {

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "Pw-4711-secret";
constexpr const char* kNewPassword = "New-Pw-0815-secret";
constexpr const char* kOtherPassword = "Secret-Pw-1";
constexpr const char* kQuotedPassword = "Pw-\"\\-0042";
constexpr const char* kTokenPrefix = "tok-";
constexpr const char* kCommunity = "zvpolled";

// A community of its own for an agent's table (kCommunity-name), so that
// the scan finds it as well.
inline std::string community(const std::string& name) {
    return std::string(kCommunity) + "-" + name;
}

}  // namespace testsecrets

#endif
