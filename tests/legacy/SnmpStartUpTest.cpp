#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "legacy/Snmp.h"
#include "support/StdoutCapture.h"

// net-snmp starts once per process, with the first SNMP object; each test
// runs in a process of its own, so this start is the first.
TEST(SnmpStartUpTest, TheLibraryStartsWithoutWritingToStandardError) {
    StdoutCapture err(2);
    int32_t status = -1;
    { Snmp_pp::Snmp snmp(status, false); }
    const std::string written = err.take();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(written, "");
}
