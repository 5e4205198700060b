// Strips the element's column prefix (printer, element name, padding) from
// captured log lines, so that tests compare only the texts the element wrote
// and still notice a line logged under the wrong prefix.
#ifndef ZVTL_TESTS_SUPPORT_WITHOUTLINEPREFIX_H
#define ZVTL_TESTS_SUPPORT_WITHOUTLINEPREFIX_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each line without prefix; a line that does not start with prefix fails the
// current test and is cut all the same.
inline std::vector<std::string> withoutLinePrefix(const std::string& prefix,
                                                  const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
        out.push_back(line.substr(prefix.size()));
    }
    return out;
}

#endif
