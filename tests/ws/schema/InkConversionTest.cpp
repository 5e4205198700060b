// The second-generation ink conversions: schema positions to model values,
// one assertion for a code outside a table, and the severity text that falls
// back silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WS/schema/WSSchemaConverter.h"
#include "WS/schema/WsSeverityConversion.h"
#include "WS/transport/SoapSession.h"
#include "support/LogCapture.h"

namespace {

// The second test searches the captured lines for this text, so it has to be something that no
// assertion message contains by itself.
const std::string kPrinter = "10.1.2.3";

// The model value of a second-generation text through the binding's look-up
// and the converter; -100 when the text is not a schema value.
template <class Code>
int32_t convert(struct soap* soap, const char* text, int (*find)(struct soap*, const char*, Code*)) {
    // Left uninitialised, and read only after the look-up has returned SOAP_OK.
    Code code;
    // A failed look-up ends here without calling the converter. The expected values below run from
    // -1 to 32, so -100 cannot be mistaken for a converted one.
    if (find(soap, text, &code) != SOAP_OK) {
        return -100;
    }
    // Only the value goes into the table; the valid flag is dropped here and checked in the tests
    // below.
    return qmowsConverter::fromSchemaToTL(code, kPrinter).value;
}

TEST(InkConversion, SchemaTextsGiveTheModelValues) {
    SoapSession context(1000000);
    struct soap* soap = context.soap();
    // The capture has to exist before the table is built, because the conversions run inside its
    // initialiser.
    LogCapture log;
    struct Case {
        const char* what;
        int32_t got;
        int32_t want;
    };
    // Building this list does the conversions, in list order. The wanted numbers are model values,
    // and similar texts of different enumerations differ: GroupReady is 11 while a supply's Ready
    // is 16. "Cyan" is expected to miss, as the look-up is case-sensitive.
    const std::vector<Case> cases = {
        {"colour undefined", convert(soap, "undefined", soap20::soap_s2qmows2ns__ColorValues), -1},
        {"colour void", convert(soap, "void", soap20::soap_s2qmows2ns__ColorValues), 0},
        {"colour light-cyan", convert(soap, "light-cyan", soap20::soap_s2qmows2ns__ColorValues), 5},
        {"colour digital-blue-1", convert(soap, "digital-blue-1", soap20::soap_s2qmows2ns__ColorValues), 21},
        {"colour chromatic-green", convert(soap, "chromatic-green", soap20::soap_s2qmows2ns__ColorValues),
         32},
        {"colour in capitals", convert(soap, "Cyan", soap20::soap_s2qmows2ns__ColorValues), -100},
        {"agent undefined", convert(soap, "undefined", soap20::soap_s2qmows2ns__InkAgentTypeValues), -1},
        {"agent primer", convert(soap, "primer", soap20::soap_s2qmows2ns__InkAgentTypeValues), 5},
        {"agent scratch", convert(soap, "scratch", soap20::soap_s2qmows2ns__InkAgentTypeValues), 6},
        {"group missing",
         convert(soap, "GroupMissing", soap20::soap_s2qmows2ns__InkSupplyGroupUserReportedStatusValues), 12},
        {"group recirculation",
         convert(soap, "GroupRecirculationIncomplete",
                 soap20::soap_s2qmows2ns__InkSupplyGroupUserReportedStatusValues),
         13},
        {"group ready",
         convert(soap, "GroupReady", soap20::soap_s2qmows2ns__InkSupplyGroupUserReportedStatusValues), 11},
        {"supply replacement missing",
         convert(soap, "ReplacementMissing", soap20::soap_s2qmows2ns__InkSupplyUserReportedStatusValues), 17},
        {"supply blocked",
         convert(soap, "Blocked", soap20::soap_s2qmows2ns__InkSupplyUserReportedStatusValues), 15},
        {"supply recirculation",
         convert(soap, "RecirculationIncomplete", soap20::soap_s2qmows2ns__InkSupplyUserReportedStatusValues),
         18},
        {"supply ready", convert(soap, "Ready", soap20::soap_s2qmows2ns__InkSupplyUserReportedStatusValues),
         16},
        {"severity warning",
         convert(soap, "Warning", soap20::soap_s2qmows2ns__SeverityUserReportedStatusValues), 2},
        {"supply type reservoir", convert(soap, "Reservoir", soap20::soap_s2qmows2ns__InkSupplyTypeValues),
         2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    // Flush before counting, or an assertion still pending would be missed and the zero would
    // prove nothing.
    LogCapture::flushPending();
    // This holds for the capitals row too: its text fails in the look-up, so the converter never
    // sees a code to assert on.
    EXPECT_EQ(log.count("(ASSERT) "), 0u);
}

TEST(InkConversion, CodesOutsideATableAssertOnceAndFallBack) {
    LogCapture log;
    struct Case {
        const char* message;
        int32_t got;
        bool valid;
        int32_t want;
    };
    // The codes are cast from integers because they stand for no listed value. Five of them are
    // positive; the supply type uses -1 to try the lower end of a table.
    const auto color =
        qmowsConverter::fromSchemaToTL(static_cast<soap20::qmows2ns__ColorValues>(34), kPrinter);
    const auto agent =
        qmowsConverter::fromSchemaToTL(static_cast<soap20::qmows2ns__InkAgentTypeValues>(8), kPrinter);
    const auto group = qmowsConverter::fromSchemaToTL(
        static_cast<soap20::qmows2ns__InkSupplyGroupUserReportedStatusValues>(13), kPrinter);
    const auto supply = qmowsConverter::fromSchemaToTL(
        static_cast<soap20::qmows2ns__InkSupplyUserReportedStatusValues>(20), kPrinter);
    const auto severity = qmowsConverter::fromSchemaToTL(
        static_cast<soap20::qmows2ns__SeverityUserReportedStatusValues>(3), kPrinter);
    const auto type =
        qmowsConverter::fromSchemaToTL(static_cast<soap20::qmows2ns__InkSupplyTypeValues>(-1), kPrinter);
    // Colour and agent fall back to -2, which stays apart from the -1 that the listed text
    // "undefined" gives. The other four fall back to 0. Group and supply share one message.
    const std::vector<Case> cases = {
        {"(qmows2ns__ColorValues type), not valid type for color", color.value, color.valid, -2},
        {"(qmows2ns__InkAgentTypeValues type), not valid inkAgentType for ink system", agent.value,
         agent.valid, -2},
        {"not valid user reported status for inks", group.value, group.valid, 0},
        {"not valid user reported status for inks", supply.value, supply.valid, 0},
        {"not valid severity user reported status for inks", severity.value, severity.valid, 0},
        {"Error: fromSchemaToTL not valid qmows2ns__InkSupplyTypeValues value.", type.value, type.valid, 0},
    };
    LogCapture::flushPending();
    const std::vector<LogCapture::Line> lines = log.take();
    size_t asserted = 0;
    for (const auto& line : lines) {
        if (line.second.find("(ASSERT) ") != std::string::npos) {
            ++asserted;
            // Each assertion line has to name the printer, since the message alone does not tell
            // which device sent the code.
            EXPECT_NE(line.second.find(kPrinter), std::string::npos) << line.second;
        }
    }
    // Six conversions, six assertions. The total matters because the search below would find the
    // message shared by group and supply even if only one of them had asserted.
    EXPECT_EQ(asserted, cases.size());
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.message;
        // A fallback still counts as a valid result, so a caller cannot recognise an unlisted code
        // by this flag.
        EXPECT_TRUE(c.valid) << c.message;
        bool named = false;
        for (const auto& line : lines) {
            named = named || line.second.find(c.message) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.message;
    }
}

TEST(InkConversion, SeverityTextFallsBackSilently) {
    SoapSession context(1000000);
    LogCapture log;
    // The cases hold pointers to these strings, so they are named locals that outlive the table; a
    // null pointer stands for an absent text.
    const std::string informative = "Informative";
    const std::string error = "Error";
    const std::string lowerCase = "error";
    const std::string empty;
    struct Case {
        const std::string* text;
        int32_t want;
    };
    // "Error" gives 3 but "error" gives 0, the same as empty and absent text.
    const std::vector<Case> cases = {
        {&informative, 1}, {&error, 3}, {&lowerCase, 0}, {&empty, 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        // Each text goes through the host's function and the converter's, and both must give the
        // same value.
        const auto got = WebServiceHost::getSeverityUserReportedStatus(context.soap(), c.text, kPrinter);
        EXPECT_TRUE(got.valid);
        // The message must not dereference the null case, so it prints a placeholder for it.
        EXPECT_EQ(got.value, c.want) << (c.text != nullptr ? *c.text : "(absent)");
        EXPECT_EQ(qmowsConverter::getSeverityUserReportedStatus(context.soap(), c.text, kPrinter).value,
                  c.want);
    }
    LogCapture::flushPending();
    // Stricter than the tests above: no line of any kind may be logged, not just no assertion.
    EXPECT_TRUE(log.take().empty());
}

}  // namespace
