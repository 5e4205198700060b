// A field of a fixture document made unreadable for the readers' tests of
// scalars that are no values of their kind: the text from is replaced by to,
// and the reader's error line names kind ("integer", "date-time", ...) and
// element.
#ifndef ZVTL_TESTS_WS_UNREADABLEFIELD_H
#define ZVTL_TESTS_WS_UNREADABLEFIELD_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

struct UnreadableField {
    std::string from;
    std::string to;
    std::string element;
    std::string kind = "integer";
};

// Makes each field of text unreadable; each from must be in text.
inline void makeUnreadable(std::string& text, const std::vector<UnreadableField>& fields) {
    for (const UnreadableField& field : fields) {
        const size_t at = text.find(field.from);
        ASSERT_NE(at, std::string::npos) << field.from;
        text.replace(at, field.from.size(), field.to);
    }
}

// The error line of reader (a qmowsRetrieval member), and its echo, once for
// each field.
inline void expectInvalidValueLines(LogCapture& log, const std::string& reader,
                                    const std::vector<UnreadableField>& fields) {
    for (const UnreadableField& field : fields) {
        EXPECT_EQ(log.count("Error: qmowsRetrieval::" + reader + ". Invalid " + field.kind + " value for " +
                            field.element),
                  2u)  // the line and its echo
            << field.element;
    }
}

#endif
