// The secrets every test uses, in one place, so that the suite's secret scan
// (tests/scripts/secret-scan.sh reads them from here) looks for exactly what
// the tests hand to the library: the REST password of user kUser, the prefix
// of the tokens the fake REST printer issues (testing/fakerest: "tok-1",
// "tok-2", ...), and the SNMP community of the polled legacy agents.
#ifndef ZVTL_TESTS_SUPPORT_TESTSECRETS_H
#define ZVTL_TESTS_SUPPORT_TESTSECRETS_H

namespace testsecrets {

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "Pw-4711-secret";
constexpr const char* kTokenPrefix = "tok-";
constexpr const char* kCommunity = "zvpolled";

}  // namespace testsecrets

#endif
