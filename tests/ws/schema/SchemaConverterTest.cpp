// The schema converter: units, device status, activities, legacy status,
// power mode, alerts, extra passes, region and the identification's feature
// names, for both generations.
#include "WS/schema/WSSchemaConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WS/transport/SoapBindings.h"
#include "WS/transport/SoapSession.h"
#include "support/LogCapture.h"

namespace {

// Passed as the printer name to the conversions that can assert. asserted() then looks for it in
// parentheses, "(printer-7)", in the captured log lines, so a converter that drops or swaps the
// name is caught even when its message text is right.
const std::string kPrinter = "printer-7";

// Runs a conversion and reports how it asserted: the number of TLAssert lines
// and of "(ASSERT) " records, and whether every one names the printer and
// carries the message.
struct Asserted {
    // Lines holding "TLAssert, ASSERTION FAILED: " without "(WARNING)". Kept apart from records
    // because one failed conversion is expected to leave one line of both kinds, and a single
    // total could not tell one of each from two of the same.
    size_t tlAsserts = 0;
    size_t records = 0;
    // Starts true and is only ever cleared, so it also stays true when nothing asserted. It means
    // something only together with the two counts.
    bool namesPrinterAndMessage = true;
};

// The capture has to exist before convert() runs, and pending log lines have to be flushed before
// texts() is read, or an assertion could be missed. The conversion runs exactly once, so the
// counts belong to a single call. With the default empty message the text check always passes,
// because searching for an empty string succeeds at position 0.
Asserted asserted(const std::function<void()>& convert, const std::string& message = "") {
    LogCapture capture;
    convert();
    LogCapture::flushPending();
    Asserted out;
    for (const auto& line : capture.texts()) {
        // A line that also carries "(WARNING)" is not counted as an assertion, although it has the
        // same TLAssert wording.
        const bool isAssert = line.find("TLAssert, ASSERTION FAILED: ") != std::string::npos &&
                              line.find("(WARNING)") == std::string::npos;
        const bool isRecord = line.find("(ASSERT) ") != std::string::npos;
        // Adding a bool adds 0 or 1. A line that matched both patterns would be counted in both
        // totals.
        out.tlAsserts += isAssert;
        out.records += isRecord;
        // Only lines counted as an assertion or a record are checked for printer and message;
        // unrelated log output during the conversion cannot clear the flag.
        if ((isAssert || isRecord) && (line.find("(" + kPrinter + ")") == std::string::npos ||
                                       line.find(message) == std::string::npos)) {
            out.namesPrinterAndMessage = false;
        }
    }
    return out;
}

// The standard check for a refused input: one TLAssert line and one "(ASSERT) " record, both with
// the printer and the message. The message is matched as a substring, so a test may pass just the
// stable part of a longer text. A converter that asserts twice for one bad value fails here too.
void expectOneAssertion(const std::function<void()>& convert, const std::string& message) {
    const Asserted a = asserted(convert, message);
    EXPECT_EQ(a.tlAsserts, 1u) << message;
    EXPECT_EQ(a.records, 1u) << message;
    EXPECT_TRUE(a.namesPrinterAndMessage) << message;
}

// Both counts are unsigned, so a sum of 0 means that neither kind of line was logged.
void expectNoAssertion(const std::function<void()>& convert) {
    const Asserted a = asserted(convert);
    EXPECT_EQ(a.tlAsserts + a.records, 0u);
}

// ---- units ----

TEST(SchemaConverterUnits, FirstGenerationDimensions) {
    // The unit arrives as text and is taken at its code (109 to 113).
    struct Case {
        const char* value;
        const char* unit;
        Length expected;
    };
    // For metric units the resolution is 25400 per inch and the value is scaled to microns: 2.5 cm
    // becomes 2.5 * 10000 = 25000. Inches are left unscaled at a resolution of 1, so 2.5 in stays
    // 2.5. The factor 2.5 is exact in binary, which is why plain equality works on the results.
    const Case cases[] = {
        {"2.5", "m", {25400.0, 2500000.0}}, {"2.5", "cm", {25400.0, 25000.0}},
        {"2.5", "mm", {25400.0, 2500.0}},   {"2.5", "micron", {25400.0, 2.5}},
        {"2.5", "in", {1.0, 2.5}},
    };
    for (const Case& c : cases) {
        soap10::qmowsns15__Dimension d;
        d.Value = c.value;
        d.Unit = c.unit;
        Length result;
        expectNoAssertion([&] { result = qmowsConverter::fromDimensionToMicrons(d, kPrinter); });
        EXPECT_EQ(result.unitsPerInch, c.expected.unitsPerInch) << c.unit;
        EXPECT_EQ(result.value, c.expected.value) << c.unit;
    }
    // Matching is exact and case-sensitive. "110" is refused although it lies in the range of the
    // unit codes, so a number written as text is not taken as a code here, unlike the power mode
    // and status texts further down.
    for (const char* unit : {"ft", "CM", "110", ""}) {
        soap10::qmowsns15__Dimension d;
        d.Value = "2.5";
        d.Unit = unit;
        Length result;
        expectOneAssertion([&] { result = qmowsConverter::fromDimensionToMicrons(d, kPrinter); },
                           "Error: fromDimensionToMicrons in the Web Service system, not valid unit format");
        // A refused unit gives a resolution of 0 as well as a value of 0. Code that divides by
        // unitsPerInch has to allow for that.
        EXPECT_EQ(result.unitsPerInch, 0.0);
        EXPECT_EQ(result.value, 0.0);
    }
}

// This overload receives the unit code as a separate argument, so the test first turns the text
// into a code the way gSOAP does and then converts. The ASSERT_EQ on that lookup shows that "ft"
// and "l" are units the schema knows; it is the length conversion that refuses them.
TEST(SchemaConverterUnits, SecondGenerationDimensionsByUnitText) {
    SoapSession context(1000000);
    struct Case {
        const char* unit;
        Length expected;
        bool asserts;
    };
    const Case cases[] = {
        {"m", {25400.0, 1500000.0}, false},
        {"cm", {25400.0, 15000.0}, false},
        {"mm", {25400.0, 1500.0}, false},
        {"micron", {25400.0, 1.5}, false},
        {"in", {1.0, 1.5}, false},
        {"ft", {0.0, 0.0}, true},
        {"l", {0.0, 0.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        soap20::qmows2ns__UnitValues code;
        ASSERT_EQ(soap20::soap_s2qmows2ns__UnitValues(context.soap(), c.unit, &code), SOAP_OK);
        soap20::qmows2ns__Dimension d;
        d.Value = "1.5";
        d.Unit = c.unit;
        Length result;
        auto convert = [&] {
            // The code is passed as a plain int beside the dimension, so the caller is responsible
            // for the two describing the same unit.
            result = qmowsConverter::fromDimensionToMicrons(d, static_cast<int>(code), kPrinter);
        };
        if (c.asserts) {
            expectOneAssertion(
                convert,
                "Error: fromDimensionToMicrons in the Web Service system (qmows2ns__Dimension type), "
                "not valid unit format");
        } else {
            expectNoAssertion(convert);
        }
        EXPECT_EQ(result.unitsPerInch, c.expected.unitsPerInch);
        EXPECT_EQ(result.value, c.expected.value);
    }
}

// Fixes the arithmetic to float. 0.1f is slightly above 0.1, and the float product rounds to
// 100000. Widening the parsed float to double before multiplying would give about 100000.0015 and
// fail the exact comparison.
TEST(SchemaConverterUnits, DimensionMultipliesInSinglePrecision) {
    soap10::qmowsns15__Dimension d;
    d.Value = "0.1";
    d.Unit = "m";
    EXPECT_EQ(qmowsConverter::fromDimensionToMicrons(d, kPrinter).value,
              static_cast<double>(0.1f * 1000000.0f));
}

TEST(SchemaConverterUnits, FirstGenerationCapacities) {
    struct Case {
        const char* value;
        const char* unit;
        Volume expected;
    };
    // Volume holds whole millilitres and a remainder in picolitres, with 1 ml = 1000000000 pl. So
    // 1.5e9 pl splits into 1 and 500000000, and 2.5 l is scaled before it is cut to an integer,
    // giving 2500. Fractions are cut toward zero: 0.9 cc gives 0, 3.7 ml gives 3 and -2.5 cc gives
    // -2.
    const Case cases[] = {
        {"2.5", "l", {2500, 0}},         {"7", "pl", {0, 7}},
        {"0.9", "cc", {0, 0}},           {"3.7", "ml", {3, 0}},
        {"1.5e9", "pl", {1, 500000000}}, {"-2.5", "cc", {-2, 0}},
    };
    for (const Case& c : cases) {
        soap10::qmowsns15__Volume v;
        v.Value = c.value;
        v.Unit = c.unit;
        Volume result;
        expectNoAssertion([&] { result = qmowsConverter::fromCapacityToVolume(v, kPrinter); });
        EXPECT_EQ(result, c.expected) << c.value << " " << c.unit;
    }
    soap10::qmowsns15__Volume v;
    v.Value = "3";
    v.Unit = "ul";
    // Starts at 9, 9 so that the zeros expected below can only come from the converter's return
    // value, not from a result left untouched.
    Volume result(9, 9);
    expectOneAssertion([&] { result = qmowsConverter::fromCapacityToVolume(v, kPrinter); },
                       "Error: fromCapacityToVolume in the Web Service system, not valid unit format");
    EXPECT_EQ(result, Volume(0, 0));
}

// Works on the unit text through the gSOAP context. The accepted units are narrower than in the
// first generation: "ml" converts there but is refused here, while "cc" covers the same quantity
// in both.
TEST(SchemaConverterUnits, SecondGenerationCapacities) {
    SoapSession context(1000000);
    struct Case {
        const char* value;
        const char* unit;
        Volume expected;
        const char* message;  // null: no assertion
    };
    // Two different refusals are told apart by message. "W" and "ul" are reported as not a volume
    // format, "ml" and the empty text as not a valid unit format. The 1.0e9 pl row is the exact
    // carry point: it gives 1 ml with nothing left over, where 1.5e9 leaves 500000000.
    const Case cases[] = {
        {"2.5", "l", {2500, 0}, nullptr},
        {"1.5e9", "pl", {1, 500000000}, nullptr},
        {"1.0e9", "pl", {1, 0}, nullptr},
        {"4.9", "cc", {4, 0}, nullptr},
        {"3", "W", {0, 0}, "Error: fromCapacityToVolume in the Web Service system, not a volume format"},
        {"3", "ul", {0, 0}, "Error: fromCapacityToVolume in the Web Service system, not a volume format"},
        {"3", "ml", {0, 0}, "Error: fromCapacityToVolume in the Web Service system, not valid unit format"},
        {"3", "", {0, 0}, "Error: fromCapacityToVolume in the Web Service system, not valid unit format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        soap20::qmows2ns__Volume v;
        v.Value = c.value;
        v.Unit = c.unit;
        Volume result;
        // Built as a lambda so that the same call can go to either expectation; it must run only
        // once, as the assertion count is per call.
        auto convert = [&] { result = qmowsConverter::fromCapacityToVolume(context.soap(), v, kPrinter); };
        if (c.message != nullptr) {
            expectOneAssertion(convert, c.message);
        } else {
            expectNoAssertion(convert);
        }
        EXPECT_EQ(result, c.expected);
    }
}

// Converting an out-of-range or NaN floating value to an integer is undefined behaviour in C++, so
// the converter has to limit the value before the cast. The millilitre part stops at the int32
// limits, the picolitre part becomes 0, and NaN gives an empty volume. Only the values are checked
// here, not the log.
TEST(SchemaConverterUnits, CapacitiesBeyondTheModelRangeSaturate) {
    soap10::qmowsns15__Volume v;
    v.Unit = "l";
    v.Value = "1e30";
    EXPECT_EQ(qmowsConverter::fromCapacityToVolume(v, kPrinter), Volume(INT32_MAX, 0));
    v.Unit = "pl";
    v.Value = "-1e30";
    EXPECT_EQ(qmowsConverter::fromCapacityToVolume(v, kPrinter), Volume(INT32_MIN, 0));
    v.Value = "nan";
    EXPECT_EQ(qmowsConverter::fromCapacityToVolume(v, kPrinter), Volume(0, 0));
}

// Covers the one accepted unit text, a wrong one, an absent one and an absent record. The good
// case gives a float distance with resolution 1; the refused ones fall back to an integer distance
// of 0 with resolution 0, so isFloat alone tells a reader which pair of fields holds the answer.
TEST(SchemaConverterUnits, MetricDistance) {
    soap20::qmows2ns__MetricDistance d;
    std::string upi = "UnitsPerInch";
    d.Value = "12.5";
    // The record keeps a pointer to upi, so assigning to upi later changes the unit that the
    // record shows.
    d.UnitsPerInch = &upi;
    Distance result;
    expectNoAssertion([&] { result = qmowsConverter::getMetricDistance(&d, kPrinter); });
    EXPECT_TRUE(result.isFloat);
    EXPECT_EQ(result.floatValue, 12.5f);
    EXPECT_EQ(result.floatResolution, 1.0f);

    // Differs from the accepted text only in case. The message repeats the rejected text, which
    // helps to find the faulty value in a log.
    upi = "unitsperinch";
    expectOneAssertion([&] { result = qmowsConverter::getMetricDistance(&d, kPrinter); },
                       "Error: Not valid distance units: unitsperinch");
    EXPECT_FALSE(result.isFloat);
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(result.resolution, 0u);

    // Without a unit there is no text to repeat, so only the fixed part of the message is checked.
    // The null record on the next call must give the same message, which means the converter has
    // to test the record before it looks at the unit.
    d.UnitsPerInch = nullptr;
    expectOneAssertion([&] { result = qmowsConverter::getMetricDistance(&d, kPrinter); },
                       "Error: Not valid distance units");
    expectOneAssertion([&] { result = qmowsConverter::getMetricDistance(nullptr, kPrinter); },
                       "Error: Not valid distance units");
    EXPECT_FALSE(result.isFloat);
}

// ---- device status, activities, legacy status, power mode, alerts ----

// Checks a table of code -> model value, then one unlisted code.
template <class Code, class Result>
void checkTable(const std::vector<std::pair<int, int>>& table, int unlistedCode, int fallback,
                const std::string& message, Result (*convert)(Code, const std::string&)) {
    for (const auto& entry : table) {
        Result result{};
        expectNoAssertion([&] { result = convert(static_cast<Code>(entry.first), kPrinter); });
        EXPECT_EQ(static_cast<int>(result.value), entry.second) << "code " << entry.first;
        EXPECT_TRUE(result.valid);
    }
    Result result{};
    expectOneAssertion([&] { result = convert(static_cast<Code>(unlistedCode), kPrinter); }, message);
    EXPECT_EQ(static_cast<int>(result.value), fallback);
    // The fallback also comes back as valid, so callers cannot detect an unlisted code from this
    // flag. They see the fallback value, and the assertion is in the log.
    EXPECT_TRUE(result.valid);
}

// The model value is the schema code plus 1, which leaves 0 free as the fallback for unlisted
// codes. Both generations share this table for the device status.
const std::vector<std::pair<int, int>> kStatusTable = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5},
                                                       {5, 6}, {6, 7}, {7, 8}, {8, 9}};

// Runs the same tables through the overloads of both generations. Wherever the numbering agrees,
// one table serves twice, so a change made to only one generation's conversion shows up as a
// failure in the other call.
TEST(SchemaConverterDeviceStatus, StatusSeverityAndActivityType) {
    const std::string status = "Error: fromSchemaToTL in the Web Service system, not valid device status";
    checkTable<soap10::qmowsns14__StatusType, OptionalEnum<PrinterStatus>>(kStatusTable, 9, 0, status,
                                                                           &qmowsConverter::fromSchemaToTL);
    checkTable<soap20::qmows2ns__DeviceStatusTypeValues, OptionalEnum<PrinterStatus>>(
        kStatusTable, -1, 0, status, &qmowsConverter::fromSchemaToTL);

    const std::vector<std::pair<int, int>> severities = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    const std::string severity =
        "Error: fromSchemaToTL in the Web Service system, not valid device status severity";
    checkTable<soap10::qmowsns14__StatusSeverity, OptionalEnum<DeviceStatusSeverity>>(
        severities, 4, 0, severity, &qmowsConverter::fromSchemaToTL);
    checkTable<soap20::qmows2ns__DeviceStatusSeverityValues, OptionalEnum<DeviceStatusSeverity>>(
        severities, 4, 0, severity, &qmowsConverter::fromSchemaToTL);

    const std::vector<std::pair<int, int>> types = {{0, 1}, {1, 2}, {2, 3}};
    const std::string type = "Error: fromSchemaToTL in the Web Service system, not valid activity type";
    checkTable<soap10::qmowsns14__ActivityType, OptionalEnum<DeviceActivityType>>(
        types, 3, 0, type, &qmowsConverter::fromSchemaToTL);
    checkTable<soap20::qmows2ns__DeviceActivityTypeValues, OptionalEnum<DeviceActivityType>>(
        types, 3, 0, type, &qmowsConverter::fromSchemaToTL);
}

// A single cast or a shared table for both generations would swap Printing and Processing, since
// codes 1 and 2 trade places while the model keeps 2 for Processing and 3 for Printing. The lists
// also end at different points: 10 is the first unlisted code in the first generation, 15 in the
// second.
TEST(SchemaConverterDeviceStatus, ActivityNamesDifferBetweenGenerations) {
    const std::string message = "Error: fromSchemaToTL in the Web Service system, not valid activity name";
    // First generation: 1 is Printing (3), 2 is Processing (2); ten values.
    checkTable<soap10::qmowsns14__ActivityName, OptionalEnum<DeviceActivityName>>(
        {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}, 10, 0, message,
        &qmowsConverter::fromSchemaToTL);
    // Second generation: 1 is Processing, 2 is Printing; fifteen values.
    std::vector<std::pair<int, int>> second;
    // In this generation the order matches the model, so the table can be built as code plus 1:
    // code 0 gives 1 and code 14 gives 15.
    for (int code = 0; code <= 14; ++code) {
        second.emplace_back(code, code + 1);
    }
    checkTable<soap20::qmows2ns__DeviceActivityNameValues, OptionalEnum<DeviceActivityName>>(
        second, 15, 0, message, &qmowsConverter::fromSchemaToTL);
}

// The fallback here is 5, not 0. It is also what listed code 4 gives, so the returned value alone
// does not show whether the code was listed; only the assertion does.
TEST(SchemaConverterDeviceStatus, UnlistedLegacyCategoryIsAnError) {
    checkTable<soap10::qmowsns19__StatusMessageCategory, OptionalEnum<PrinterStatusLegacyCategory>>(
        {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 6, 5,
        "Error: fromSchemaToTL in the Web Service system, not valid legacy status category",
        &qmowsConverter::fromSchemaToTL);
}

TEST(SchemaConverterDeviceStatus, PowerModes) {
    // Not a plain shift by 1: code 2 maps to 8. The value 3 is missing from the table because
    // getPowerMode gives it when the document has no power state, as a later test shows.
    const std::vector<std::pair<int, int>> modes = {{0, 1}, {1, 2}, {2, 8}};
    const std::string message =
        "Error: fromSchemaToTL in the Web Service system, not valid powermode value from Discovery";
    checkTable<soap10::qmowsns15__PowerMode, OptionalEnum<PowerMode>>(modes, 3, 0, message,
                                                                      &qmowsConverter::fromSchemaToTL);
    checkTable<soap20::qmows2ns__PowerModeValues, OptionalEnum<PowerMode>>(modes, 3, 0, message,
                                                                           &qmowsConverter::fromSchemaToTL);
}

// These overloads return an int rather than an OptionalEnum, so checkTable, which reads value and
// valid, cannot be used. Codes 0 to 2 pass through unchanged, and an unlisted code gives 100, well
// away from the listed severities.
TEST(SchemaConverterDeviceStatus, AlertSeverityIsThePlainInteger) {
    const std::string message = "Error: fromSchemaToTL in the Web Service system, not valid alert severity";
    for (int code = 0; code <= 2; ++code) {
        expectNoAssertion([&] {
            EXPECT_EQ(
                qmowsConverter::fromSchemaToTL(static_cast<soap10::qmowsns22__Severity>(code), kPrinter),
                code);
            EXPECT_EQ(qmowsConverter::fromSchemaToTL(static_cast<soap20::qmows2ns__AlertSeverityValues>(code),
                                                     kPrinter),
                      code);
        });
    }
    expectOneAssertion(
        [&] {
            EXPECT_EQ(qmowsConverter::fromSchemaToTL(static_cast<soap10::qmowsns22__Severity>(3), kPrinter),
                      100);
        },
        message);
    expectOneAssertion(
        [&] {
            EXPECT_EQ(qmowsConverter::fromSchemaToTL(static_cast<soap20::qmows2ns__AlertSeverityValues>(3),
                                                     kPrinter),
                      100);
        },
        message);
}

// ---- printer settings, power mode, region ----

// ---- model values back to the schemas (request builders) ----

TEST(SchemaConverterRequests, MediaIdsAndQualityBackToTheSchema) {
    struct Case {
        const char* name;
        std::function<int()> convert;
        int expected;
        const char* message;  // null: no assertion
    };
    const std::string input =
        "Error: fromSchemaToTL in the Web Service system, not valid qmows2ns__InputIdValues Id";
    const std::string output = "Error: fromSchemaToTL in the Web Service system, not valid output Id";
    const std::string quality = "Error: fromTLToSchema in the Web Service system, not valid quality selector";
    // Each helper returns a closure that gives the result as an int, so conversions with different
    // enum types fit in one table. The value is captured by copy because the closure runs after
    // the helper has returned.
    auto in = [](int v) {
        return [v] {
            return static_cast<int>(
                qmowsConverter::fromTLToSchema(static_cast<IMediaSystemTypes::InputId>(v), kPrinter));
        };
    };
    auto out = [](int v) {
        return [v] {
            return static_cast<int>(
                qmowsConverter::fromTLToSchema(static_cast<IMediaSystemTypes::OutputId>(v), kPrinter));
        };
    };
    auto q = [](int v) {
        return [v] {
            return static_cast<int>(
                qmowsConverter::fromTLToSchema(static_cast<QualitySelector>(v), kPrinter));
        };
    };
    // The message pointers come from c_str() of the strings above, which must stay alive and
    // unchanged while the table is in use. Input ids 1 to 12 sit at the ends of the accepted
    // range, with 13 just past it. An unknown quality becomes normal, not the first enumerator,
    // fast.
    const Case cases[] = {
        {"input Default", in(1), soap20::qmows2ns__InputIdValues__Default, nullptr},
        {"input Rigid", in(12), soap20::qmows2ns__InputIdValues__Rigid, nullptr},
        {"input unknown", in(0), soap20::qmows2ns__InputIdValues__Default, nullptr},
        {"input 13", in(13), soap20::qmows2ns__InputIdValues__Default, input.c_str()},
        {"output TUR", out(7), soap20::qmows2ns__OutputIdValues__TUR, nullptr},
        {"output unknown", out(0), soap20::qmows2ns__OutputIdValues__Default, nullptr},
        {"output 13", out(13), soap20::qmows2ns__OutputIdValues__Default, output.c_str()},
        {"quality fast", q(0), soap10::qmowsns21__SelectorValue__quality_fast, nullptr},
        {"quality best", q(2), soap10::qmowsns21__SelectorValue__quality_best, nullptr},
        {"quality unknown", q(-1), soap10::qmowsns21__SelectorValue__quality_normal, nullptr},
        {"quality 3", q(3), soap10::qmowsns21__SelectorValue__quality_normal, quality.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start value that none of the rows expects, so a conversion that never ran cannot pass
        // by chance.
        int result = -100;
        auto run = [&] { result = c.convert(); };
        if (c.message != nullptr) {
            expectOneAssertion(run, c.message);
        } else {
            expectNoAssertion(run);
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST(SchemaConverterRequests, SelectorTexts) {
    // Starts as not valid with the value 7, a number that no accepted text gives, so each later
    // value must come from fromString.
    OptionalEnum<QualitySelector> quality(false, 7);
    EXPECT_TRUE(fromString(quality, "quality-best", ""));
    EXPECT_EQ(quality.value, 2);
    // A refused text returns false and leaves the earlier value in place, here still 2. Callers
    // must therefore check the return value and not rely on a reset.
    EXPECT_FALSE(fromString(quality, "Quality-Best", ""));
    EXPECT_EQ(quality.value, 2);
    EXPECT_TRUE(fromString(quality, "Unknown By TLH", ""));
    EXPECT_EQ(quality.value, -1);
    OptionalEnum<InkDensityProfile> density(false, 7);
    EXPECT_TRUE(fromString(density, "profile-6", ""));
    // The text counts from 1 and the value from 0: "profile-6" gives 5, the highest value, so
    // "profile-7" is refused.
    EXPECT_EQ(density.value, 5);
    EXPECT_FALSE(fromString(density, "profile-7", ""));
    EXPECT_TRUE(fromString(density, "Unknown By TLH", ""));
    EXPECT_EQ(density.value, -1);
    // Out of range in the other direction: 6 has no text and gives an empty string without
    // failing. The unknown value -1 does have a text, the same one that fromString accepts.
    EXPECT_EQ(toString(InkDensityProfile(6), ""), "");
    EXPECT_EQ(toString(InkDensityProfileUnknownByTLH, ""), "Unknown By TLH");
    // The second argument of toString is put in front of the text.
    EXPECT_EQ(toString(QualitySelectorNormal, "x-"), "x-quality-normal");
    EXPECT_EQ(toString(QualitySelector(3), ""), "");
}

// The model's selector values are the second-generation codes: both tables
// give the same text for every value.
TEST(SchemaConverterRequests, SelectorTextsAreTheSchemaValues) {
    SoapSession context(1000000);
    for (int code = 0; code <= 2; ++code) {
        EXPECT_EQ(toString(static_cast<QualitySelector>(code), ""),
                  soap20::soap_qmows2ns__PaperQualitySelectorValues2s(
                      context.soap(), static_cast<soap20::qmows2ns__PaperQualitySelectorValues>(code)));
        EXPECT_EQ(toString(static_cast<QualitySelector>(code), ""),
                  soap10::soap_qmowsns21__SelectorValue2s(
                      context.soap(), static_cast<soap10::qmowsns21__SelectorValue>(code)));
    }
    for (int code = 0; code <= 5; ++code) {
        EXPECT_EQ(
            toString(static_cast<InkDensityProfile>(code), ""),
            soap20::soap_qmows2ns__PaperInkDensityProfileSelectorValues2s(
                context.soap(), static_cast<soap20::qmows2ns__PaperInkDensityProfileSelectorValues>(code)));
    }
}

// "on" and "off" are the accepted settings, and "Unknown By TLH" gives 0 without complaint. Wrong
// case and empty text also give 0 but assert, and an absent value has its own message, so the log
// shows whether the setting was missing or wrong.
TEST(SchemaConverterSettings, ExtraPasses) {
    struct Case {
        const char* text;  // null: absent
        int expected;
        const char* message;
    };
    const Case cases[] = {
        {"on", 2, nullptr},
        {"off", 1, nullptr},
        {"Unknown By TLH", 0, nullptr},
        {"ON", 0, "Error: qmowsConverter::getPrinterSettingsExtraPasses. Invalid value for extra passes."},
        {"", 0, "Error: qmowsConverter::getPrinterSettingsExtraPasses. Invalid value for extra passes."},
        {nullptr, 0, "Error: qmowsConverter::getPrinterSettingsExtraPasses. Null value for extra passes."},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the null row gets an empty text
        // here and the converter is handed nullptr below.
        std::string text = c.text != nullptr ? c.text : "";
        OptionalEnum<ExtraPasses> result;
        auto convert = [&] {
            result =
                qmowsConverter::getPrinterSettingsExtraPasses(c.text != nullptr ? &text : nullptr, kPrinter);
        };
        if (c.message != nullptr) {
            expectOneAssertion(convert, c.message);
        } else {
            expectNoAssertion(convert);
        }
        EXPECT_TRUE(result.valid);
        EXPECT_EQ(result.value, c.expected) << text;
    }
}

// The two overloads treat bad text differently. The first generation's record asserts and gives 0
// for an unlisted text. The overload taking a text pointer gives 3 without any assertion, the same
// as for an absent value.
TEST(SchemaConverterSettings, PowerModeOfTheDiscoveryDocument) {
    SoapSession context(1000000);
    // First generation: absent record or mode 3, listed texts (or their
    // codes) converted, others asserted and 0.
    soap10::qmowsns15__PowerStateType state;
    state.PowerMode = nullptr;
    expectNoAssertion([&] {
        EXPECT_EQ(qmowsConverter::getPowerMode(context.soap(), &state, kPrinter).value, 3);
        EXPECT_EQ(qmowsConverter::getPowerMode(
                      context.soap(), static_cast<soap10::qmowsns15__PowerStateType*>(nullptr), kPrinter)
                      .value,
                  3);
    });
    // "1" is read as a code, not as a name: code 1 is PowerSave, which the model stores as 2.
    const std::pair<const char*, int> firstTexts[] = {{"PowerSave", 2}, {"SystemCrashed", 8}, {"1", 2}};
    for (const auto& t : firstTexts) {
        std::string text = t.first;
        state.PowerMode = &text;
        expectNoAssertion([&] {
            EXPECT_EQ(qmowsConverter::getPowerMode(context.soap(), &state, kPrinter).value, t.second);
        });
    }
    // "3" is a number but lies just past the last code, 2, so it is refused like an unknown word.
    for (const char* unlisted : {"Dozing", "3", ""}) {
        std::string text = unlisted;
        state.PowerMode = &text;
        expectOneAssertion(
            [&] { EXPECT_EQ(qmowsConverter::getPowerMode(context.soap(), &state, kPrinter).value, 0); },
            "Error: fromSchemaToTL in the Web Service system, not valid powermode value from Discovery");
    }
    // gSOAP keeps its error in the context, where it could upset later calls in the same session.
    // The failed lookups above must therefore leave it clear.
    EXPECT_EQ(context.soap()->error, SOAP_OK);
    // Listed names must match in case: "online" gives 3, not the 1 of "Online".
    const std::pair<const char*, int> texts[] = {{"Online", 1}, {"PowerSave", 2}, {"SystemCrashed", 8},
                                                 {"online", 3}, {"Sleeping", 3},  {"", 3}};
    for (const auto& t : texts) {
        std::string text = t.first;
        expectNoAssertion([&] {
            const OptionalEnum<PowerMode> mode =
                qmowsConverter::getPowerMode(context.soap(), &text, kPrinter);
            EXPECT_TRUE(mode.valid);
            EXPECT_EQ(mode.value, t.second) << t.first;
        });
    }
    EXPECT_EQ(qmowsConverter::getPowerMode(context.soap(), static_cast<const std::string*>(nullptr), kPrinter)
                  .value,
              3);
}

TEST(SchemaConverterSettings, RegionText) {
    SoapSession context(1000000);
    EXPECT_EQ(qmowsConverter::fromSchemaToTL(context.soap(), soap10::qmowsns16__DeviceRegionType__emea),
              "emea");
    EXPECT_EQ(qmowsConverter::fromSchemaToTL(context.soap(), soap10::qmowsns16__DeviceRegionType__ams),
              "ams");
    // A region code outside the list is given back as its decimal number. This conversion takes no
    // printer name, and the test does not look at the log.
    EXPECT_EQ(
        qmowsConverter::fromSchemaToTL(context.soap(), static_cast<soap10::qmowsns16__DeviceRegionType>(7)),
        "7");
}

// ---- whole first-generation documents ----

// Values outside the schema's lists no longer fail the document: they reach
// their conversion, which asserts and gives its fallback.
TEST(SchemaConverterDocuments, UnlistedFirstGenerationValuesReachTheirConversion) {
    const std::string text =
        "<s:DeviceStatus xmlns:s='urn:zvtlhost:qmows:v1:devicestatus'><StatusOverview>"
        "<MostRelevantStatus>Calibrating</MostRelevantStatus>"
        "<StatusList><Status>Awake</Status><Status>Calibrating</Status><Status>6</Status></StatusList>"
        "<StatusSeverity>Severe</StatusSeverity></StatusOverview><ActivitiesOverview>"
        "<MostRelevantActivity><Type>Dreaming</Type><Name>12</Name></MostRelevantActivity>"
        "<CurrentActivities><Activity><Type>System</Type><Name>1</Name></Activity>"
        "<Activity><Name>Processing</Name></Activity></CurrentActivities></ActivitiesOverview>"
        "<ReadyToExecuteActivities><ActivityName>InstallingAccessory</ActivityName><ActivityName>10</"
        "ActivityName>"
        "</ReadyToExecuteActivities></s:DeviceStatus>";
    // Objects that gSOAP reads belong to their context, so the session has to outlive every
    // pointer taken from root below.
    SoapSession context(1000000);
    struct soap* soap = context.soap();
    int type = 0;
    void* root = SoapBindings::readRoot(soap, 1, text.data(), text.size(), type);
    ASSERT_NE(root, nullptr);
    // readRoot returns an untyped pointer and reports the type separately. The static_cast is
    // valid only for this type, so the check has to come first.
    ASSERT_EQ(type, SOAP_TYPE_soap10_qmowsns14__DeviceStatus);
    const auto* status = static_cast<soap10::qmowsns14__DeviceStatus*>(root);
    const auto* overview = status->StatusOverview;
    ASSERT_NE(overview, nullptr);
    // Optional elements are pointers that stay null when absent. They are checked with ASSERT so
    // that the test stops here instead of dereferencing null further down.
    ASSERT_NE(overview->MostRelevantStatus, nullptr);
    ASSERT_NE(overview->StatusList, nullptr);
    ASSERT_NE(overview->StatusSeverity, nullptr);
    const auto* activities = status->ActivitiesOverview;
    ASSERT_NE(activities, nullptr);
    ASSERT_NE(activities->MostRelevantActivity, nullptr);
    ASSERT_NE(activities->CurrentActivities, nullptr);
    ASSERT_EQ(activities->CurrentActivities->Activity.size(), 2u);
    ASSERT_NE(status->ReadyToExecuteActivities, nullptr);

    // Two steps: schemaCode turns the text into a code with the given gSOAP parser, then
    // fromSchemaToTL maps that code to the model. The parser passed in determines the enum type
    // and with it the overload. An unlisted text still yields a code, and it is the second step
    // that asserts.
    auto statusOf = [&](const std::string& t) {
        return qmowsConverter::fromSchemaToTL(
                   qmowsConverter::schemaCode(soap, t, soap10::soap_s2qmowsns14__StatusType), kPrinter)
            .value;
    };
    auto nameOf = [&](const std::string& t) {
        return qmowsConverter::fromSchemaToTL(
                   qmowsConverter::schemaCode(soap, t, soap10::soap_s2qmowsns14__ActivityName), kPrinter)
            .value;
    };
    const std::string statusMessage =
        "Error: fromSchemaToTL in the Web Service system, not valid device status";
    const std::string nameMessage =
        "Error: fromSchemaToTL in the Web Service system, not valid activity name";
    expectOneAssertion([&] { EXPECT_EQ(statusOf(*overview->MostRelevantStatus), 0); }, statusMessage);
    const auto& list = overview->StatusList->Status;
    ASSERT_EQ(list.size(), 3u);
    expectNoAssertion([&] {
        EXPECT_EQ(statusOf(list[0]), PrinterStatusAwake);
        // Status code 6 maps to model value 7, as in kStatusTable.
        EXPECT_EQ(statusOf(list[2]), PrinterStatusBusyWithActivities);  // code 6 written as a number
        EXPECT_EQ(qmowsConverter::fromSchemaToTL(
                      qmowsConverter::schemaCode(soap, *overview->StatusSeverity,
                                                 soap10::soap_s2qmowsns14__StatusSeverity),
                      kPrinter)
                      .value,
                  4);
    });
    expectOneAssertion([&] { EXPECT_EQ(statusOf(list[1]), 0); }, statusMessage);
    expectOneAssertion(
        [&] {
            EXPECT_EQ(qmowsConverter::fromSchemaToTL(
                          qmowsConverter::schemaCode(soap, *activities->MostRelevantActivity->Type,
                                                     soap10::soap_s2qmowsns14__ActivityType),
                          kPrinter)
                          .value,
                      0);
        },
        "Error: fromSchemaToTL in the Web Service system, not valid activity type");
    // An activity name code of 10 or more asserts and gives 0.
    expectOneAssertion([&] { EXPECT_EQ(nameOf(*activities->MostRelevantActivity->Name), 0); }, nameMessage);
    // The second entry is "10", the first number past the ten listed names, so this checks the
    // exact limit, while "12" above lies well beyond it.
    expectOneAssertion([&] { EXPECT_EQ(nameOf(status->ReadyToExecuteActivities->ActivityName[1]), 0); },
                       nameMessage);
    // Code 1 is Printing (3) and "Processing" is 2 in the first generation.
    expectNoAssertion([&] {
        EXPECT_EQ(nameOf(*activities->CurrentActivities->Activity[0].Name), DeviceActivityNamePrinting);
        EXPECT_EQ(nameOf(*activities->CurrentActivities->Activity[1].Name), DeviceActivityNameProcessing);
        EXPECT_EQ(nameOf(status->ReadyToExecuteActivities->ActivityName[0]),
                  DeviceActivityNameInstallingAccessory);
    });
    // This activity has no Type element. An absent element stays null and is distinct from one
    // with an unlisted text such as "Dreaming".
    EXPECT_EQ(activities->CurrentActivities->Activity[1].Type, nullptr);
    // Alert severities come the same way: code 3 asserts and gives 100.
    auto severityOf = [&](const std::string& t) {
        return qmowsConverter::fromSchemaToTL(
            qmowsConverter::schemaCode(soap, t, soap10::soap_s2qmowsns22__Severity), kPrinter);
    };
    expectNoAssertion([&] { EXPECT_EQ(severityOf("Warning"), 1); });
    expectOneAssertion([&] { EXPECT_EQ(severityOf("3"), 100); },
                       "Error: fromSchemaToTL in the Web Service system, not valid alert severity");
    // Several unlisted texts went through this one context; none of them may leave an error
    // behind.
    EXPECT_EQ(soap->error, SOAP_OK);
}

TEST(SchemaConverterDocuments, UnlistedLegacyCategoryAndUnitsInAWholeDocument) {
    // "WARNING" is code 3 and gives 4. "5" is a listed code and gives 6, while "6" is just past
    // the list and, like "BOGUS", falls back to 5 with an assertion.
    const std::pair<const char*, int> categories[] = {{"WARNING", 4}, {"BOGUS", 5}, {"6", 5}, {"5", 6}};
    for (const auto& c : categories) {
        SCOPED_TRACE(c.first);
        const std::string text = std::string(
                                     "<m:Status xmlns:m='urn:zvtlhost:qmows:v1:statusmessage'><UserReported>"
                                     "<Status><TopLevel><Message>M</Message><Category>") +
                                 c.first + "</Category></TopLevel></Status></UserReported></m:Status>";
        SoapSession context(1000000);
        int type = 0;
        void* root = SoapBindings::readRoot(context.soap(), 1, text.data(), text.size(), type);
        ASSERT_NE(root, nullptr);
        const auto* top = static_cast<soap10::qmowsns19__Status*>(root)->UserReported->Status->TopLevel;
        ASSERT_NE(top->Category, nullptr);
        const Asserted a = asserted(
            [&] {
                EXPECT_EQ(qmowsConverter::fromSchemaToTL(
                              qmowsConverter::schemaCode(context.soap(), *top->Category,
                                                         soap10::soap_s2qmowsns19__StatusMessageCategory),
                              kPrinter)
                              .value,
                          c.second);
            },
            "not valid legacy status category");
        // The condition groups as (BOGUS or 6) ? 1 : 0, since || binds tighter than ?:. The
        // std::string wrappers make it compare text; two const char pointers would compare
        // addresses.
        EXPECT_EQ(a.records, std::string(c.first) == "BOGUS" || std::string(c.first) == "6" ? 1u : 0u);
    }
    // A unit outside the list reaches the unit conversion.
    const std::string text =
        "<i:Identification "
        "xmlns:i='urn:zvtlhost:qmows:v1:identification'><Fields><DeviceRegion>mars</DeviceRegion>"
        "<PrinterWidth><Value>2.5</Value><Unit>ft</Unit></PrinterWidth></Fields></i:Identification>";
    SoapSession context(1000000);
    int type = 0;
    void* root = SoapBindings::readRoot(context.soap(), 1, text.data(), text.size(), type);
    ASSERT_NE(root, nullptr);
    const auto* fields = static_cast<soap10::qmowsns16__Identification*>(root)->Fields;
    ASSERT_NE(fields->PrinterWidth, nullptr);
    ASSERT_NE(fields->DeviceRegion, nullptr);
    // The region is kept as the text from the document even though no listed region has that name.
    EXPECT_EQ(*fields->DeviceRegion, "mars");
    expectOneAssertion(
        [&] {
            // "ft" gets through the parse and is refused only by the conversion, which gives 0
            // instead of 2.5.
            EXPECT_EQ(qmowsConverter::fromDimensionToMicrons(*fields->PrinterWidth, kPrinter).value, 0.0);
        },
        "Error: fromDimensionToMicrons in the Web Service system, not valid unit format");
}

// ---- identification feature names ----

// Each second-generation name the schema lists files under its own text;
// past the list the converter asserts and gives "".
template <class E>
void expectFeatureNamesFollowTheSchema(const char* (*toText)(struct soap*, E), int listed) {
    SoapSession context(1000000);
    for (int code = 0; code < listed; ++code) {
        std::string name;
        expectNoAssertion([&] { name = qmowsConverter::fromSchemaToTL(static_cast<E>(code), kPrinter); });
        EXPECT_EQ(name, toText(context.soap(), static_cast<E>(code))) << code;
    }
    // Starts non-empty so that the empty result expected at the end proves that the fallback was
    // assigned.
    std::string name = "x";
    expectOneAssertion([&] { name = qmowsConverter::fromSchemaToTL(static_cast<E>(listed), kPrinter); },
                       "fromSchemaToTL invalid value for InterpreterFeature");
    EXPECT_EQ(name, "");
}

TEST(SchemaConverterFeatures, SecondGenerationNamesAreTheSchemasTexts) {
    // The counts have to follow the schema. If a list grows and its count is left as it is, the
    // code treated as unlisted converts normally and the check for one assertion fails.
    expectFeatureNamesFollowTheSchema(soap20::soap_qmows2ns__InterpreterFeatureNameValues2s, 8);
    expectFeatureNamesFollowTheSchema(soap20::soap_qmows2ns__DocumentFormatFeatureNameValues2s, 8);
    expectFeatureNamesFollowTheSchema(soap20::soap_qmows2ns__RenderModeFeatureNameValues2s, 4);
    expectFeatureNamesFollowTheSchema(soap20::soap_qmows2ns__MarketSegmentFeatureNameValues2s, 2);
}

TEST(SchemaConverterFeatures, FirstGenerationRenderModesAndMarketSegments) {
    struct Case {
        int code;
        std::string renderMode;
        std::string marketSegment;
    };
    // An empty market segment marks a code that has no such name and is skipped below: render
    // modes use codes 0 to 3, market segments only 0 and 1.
    const Case cases[] = {{0, "color-print", "print-quality-orvane"},
                          {1, "grayscale-print", "print-quality-sulvet"},
                          {2, "trueblack-print", ""},
                          {3, "monochrome-print", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(qmowsConverter::getRenderModeFeatureNameAsString({c.code}, kPrinter), c.renderMode);
        if (!c.marketSegment.empty()) {
            EXPECT_EQ(qmowsConverter::getMarketSegmentFeatureNameAsString({c.code}, kPrinter),
                      c.marketSegment);
        }
    }
    std::string name;
    // Unlike the second generation, which gives an empty name, these conversions return a readable
    // placeholder after asserting, so the result is never empty for an unlisted code.
    expectOneAssertion(
        [&] { name = qmowsConverter::getRenderModeFeatureNameAsString({4}, kPrinter); },
        "Error: getRenderModeFeatureNameAsString in the Web Service system, not valid render mode");
    EXPECT_EQ(name, "unknown-print");
    expectOneAssertion(
        [&] {
            // Uses the converter's own kUnlistedCode instead of the next number, so that this
            // special code is also shown to end in the assertion and the placeholder.
            name = qmowsConverter::getMarketSegmentFeatureNameAsString({qmowsConverter::kUnlistedCode},
                                                                       kPrinter);
        },
        "Error: getMarketSegmentFeatureNameAsString in the Web Service system, not valid market segment");
    EXPECT_EQ(name, "unknown-market-segment");
}

}  // namespace
