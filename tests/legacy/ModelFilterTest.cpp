// The discovery's model filter: a model is kept when an entry of the filter
// is a prefix of it, the whole entry compared and nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/DiscoveryLargeFormat.h"

namespace {

TEST(ModelFilterTest, AnEntryKeepsTheModelsItIsAPrefixOf) {
    const struct {
        const char* model;
        std::vector<std::string> filter;
        bool kept;
    } cases[] = {
        {"ZV-1", {"ZV-1"}, true},
        {"ZV-1", {"ZV-2"}, false},  // only the last character differs
        {"ZV-1", {"ZV-"}, true},    // a strict prefix
        {"ZV-1", {"Z"}, true},
        {"ZV-1", {"ZV-1X"}, false},  // the model is a strict prefix of the entry
        {"ZV-1", {"V-1"}, false},
        {"ZV-1", {"zv-1"}, false},
        {"ZV-1", {""}, true},
        {"ZV-1", {}, false},
        {"ZV-1", {"XY", "ZV-1"}, true},
        {"ZV-1", {"ZV-1", "XY"}, true},
        {"ZV-1", {"ZV-2", "ZV-10"}, false},
        {"", {""}, true},
        {"", {"Z"}, false},
    };
    for (const auto& c : cases) {
        std::string filter;
        for (const std::string& entry : c.filter) {
            filter += "\"" + entry + "\" ";
        }
        EXPECT_EQ(matchesModelFilter(c.model, c.filter), c.kept) << c.model << " by " << filter;
    }
}

}  // namespace
