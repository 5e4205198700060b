// Counts the two traces an assertion of the client layer leaves in the core
// log: the TLAssert line and the "(ASSERT) " record, each with the text.
#ifndef ZVTL_TESTS_VRELKIT_CORE_ASSERTIONTRACES_H
#define ZVTL_TESTS_VRELKIT_CORE_ASSERTIONTRACES_H

#include <cstddef>
#include <string>

#include "printer/core/CoreLog.h"
#include "support/LogCapture.h"

struct AssertionTraces {
    size_t tlAssertLines = 0;
    size_t assertRecords = 0;
    size_t otherLines = 0;

    bool operator==(const AssertionTraces& o) const {
        return tlAssertLines == o.tlAssertLines && assertRecords == o.assertRecords &&
               otherLines == o.otherLines;
    }
};

// Takes every captured line; a line counts for text when it holds it.
inline AssertionTraces takeAssertionTraces(LogCapture& capture, const std::string& text) {
    LogCapture::flushPending();
    AssertionTraces traces;
    for (const auto& line : capture.take()) {
        const std::string& s = line.second;
        if (s.find("(Core  )(N/A)") != std::string::npos &&
            s.find("TLAssert, ASSERTION FAILED: " + text) != std::string::npos) {
            ++traces.tlAssertLines;
        } else if (s.find("(ASSERT) " + text) != std::string::npos) {
            ++traces.assertRecords;
        } else if (s.find("(WARNING)") == std::string::npos) {
            ++traces.otherLines;
        }
    }
    return traces;
}

// The text of a formatted assertion with an empty printer name.
inline std::string formattedAssertText(const std::string& message) {
    return formatAssertText(message, "");
}

#endif
