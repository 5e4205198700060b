/*
 * Checks an identification element from its first default values through setters, comparison,
 * copying and subscription to the text block it logs. The element tests drive the text fields
 * through one shared table of setter and getter pairs, so a new text field needs one more row
 * there to be covered by the default, storage, equality and copy checks. The log tests open a
 * capture before printing, strip the common prefix and compare the remaining lines by exact text
 * or by index. Those indexes depend on the fixed order of the block, and they shift by one when
 * the header line is printed.
 */
#include "printer/status/IdentificationImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "printer/status/IdentificationLog.h"
#include "support/LogCapture.h"
#include "support/WithoutLinePrefix.h"

namespace {

using Tolvane::IdentificationImpl;
using FeatureMap = IIdentification::FeatureMap;

// The expected texts in this file start after this prefix, so a change to the log's printer, tag
// or padding columns is made here once.
const std::string kPrefix = "(P) (Ident )(P)" + blanks(18);

std::vector<std::string> withoutPrefix(const std::vector<std::string>& lines) {
    return withoutLinePrefix(kPrefix, lines);
}

// Each text field: its setter and its getter.
struct TextField {
    // Doubles as the stored value in the storage and copy tests, so labels must differ from each
    // other; two equal labels would hide a setter that writes into its neighbour's field.
    const char* label;
    std::function<void(IdentificationImpl&, const char*)> set;
    std::function<std::string(const IdentificationImpl&)> get;
};

// Built on the first call and then shared by reference. The lambdas capture nothing and get the
// element as an argument, so one table serves every test without carrying state between them.
const std::vector<TextField>& textFields() {
    // The first two rows turn null into "" themselves, so a null passed through them never reaches
    // the element as null. The other rows pass the pointer on as it is.
    static const std::vector<TextField> fields = {
        {"uuid", [](IdentificationImpl& e, const char* v) { e.setDeviceUuid(v ? v : ""); },
         [](const IdentificationImpl& e) { return e.getDeviceUuid(); }},
        {"manufacturer", [](IdentificationImpl& e, const char* v) { e.setManufacturer(v ? v : ""); },
         [](const IdentificationImpl& e) { return e.getManufacturer(); }},
        {"printer", [](IdentificationImpl& e, const char* v) { e.setPrinterName(v); },
         [](const IdentificationImpl& e) { return e.getPrinterName(); }},
        {"model", [](IdentificationImpl& e, const char* v) { e.setModelName(v); },
         [](const IdentificationImpl& e) { return e.getModelName(); }},
        {"part", [](IdentificationImpl& e, const char* v) { e.setPartNumber(v); },
         [](const IdentificationImpl& e) { return e.getPartNumber(); }},
        {"model number", [](IdentificationImpl& e, const char* v) { e.setModelNumber(v); },
         [](const IdentificationImpl& e) { return e.getModelNumber(); }},
        {"serial", [](IdentificationImpl& e, const char* v) { e.setSerialNumber(v); },
         [](const IdentificationImpl& e) { return e.getSerialNumber(); }},
        {"release name", [](IdentificationImpl& e, const char* v) { e.setReleaseName(v); },
         [](const IdentificationImpl& e) { return e.getReleaseName(); }},
        {"release date", [](IdentificationImpl& e, const char* v) { e.setReleaseDate(v); },
         [](const IdentificationImpl& e) { return e.getReleaseDate(); }},
        {"region", [](IdentificationImpl& e, const char* v) { e.setDeviceRegion(v); },
         [](const IdentificationImpl& e) { return e.getDeviceRegion(); }},
    };
    return fields;
}

TEST(IdentificationTest, NewElementHasVersion110EmptyTextsNoWidthAndNoFeatures) {
    IdentificationImpl identification;
    // c starts at 7 because the expected last part is 0; starting it at 0 would pass even if
    // getVersion left it alone.
    uint32_t a = 0, b = 0, c = 7;
    identification.getVersion(a, b, c);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ((std::vector<uint32_t>{a, b, c}), (std::vector<uint32_t>{1, 1, 0}));
    for (const TextField& field : textFields()) {
        EXPECT_EQ(field.get(identification), "") << field.label;
    }
    // Marker values: after getMachineWidth answers false both must still be there, which shows
    // that an unset width leaves the caller's object untouched.
    Length width(3.0, 4.0);
    EXPECT_FALSE(identification.getMachineWidth(width));
    EXPECT_EQ(width.unitsPerInch, 3.0);
    EXPECT_EQ(width.value, 4.0);
    EXPECT_TRUE(identification.getFeatureNames().empty());
}

// Each field keeps its own value; a null character string is stored as the
// empty text instead of crashing.
TEST(IdentificationTest, EveryTextFieldStoresItsOwnValueAndNullAsEmpty) {
    IdentificationImpl identification;
    // All fields are written before any is read. Checking each one right after its own setter
    // would miss a later setter that overwrites an earlier field.
    for (const TextField& field : textFields()) {
        field.set(identification, field.label);
    }
    for (const TextField& field : textFields()) {
        EXPECT_EQ(field.get(identification), field.label);
    }
    // Both fields hold their labels at this point, so the empty results below prove that null
    // replaces an old value, and "model" shows that other fields stay as they were.
    identification.setSerialNumber(nullptr);
    identification.setPrinterName(nullptr);
    EXPECT_EQ(identification.getSerialNumber(), "");
    EXPECT_EQ(identification.getPrinterName(), "");
    EXPECT_EQ(identification.getModelName(), "model");
}

TEST(IdentificationTest, MachineWidthIsReportedExactlyOnceSet) {
    IdentificationImpl identification;
    identification.setMachineWidth(Length(1.0, 36.0));
    Length width;
    ASSERT_TRUE(identification.getMachineWidth(width));
    EXPECT_EQ(width.unitsPerInch, 1.0);
    EXPECT_EQ(width.value, 36.0);
}

TEST(IdentificationTest, SetFeatureReplacesTheDictionaryAndNamesAreSorted) {
    IdentificationImpl identification;
    // "b" goes in before "a", so the expected order {"a", "b"} can't come from insertion order.
    identification.setFeature("b", FeatureMap{{"k", Versatype(int32_t(3))}});
    identification.setFeature("a", FeatureMap{{"x", Versatype(int32_t(1))}});
    // The second dictionary for "a" has another key on purpose: merging would leave both "x" and
    // "y" and a size of 2, while replacing leaves just "y" with 2.
    identification.setFeature("a", FeatureMap{{"y", Versatype(int32_t(2))}});

    EXPECT_EQ(identification.getFeatureNames(), (std::vector<std::string>{"a", "b"}));
    FeatureMap a;
    ASSERT_TRUE(identification.getFeature("a", a));
    // Stops the test here on a wrong size, since reading begin() of an empty map would be
    // undefined behaviour.
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a.begin()->first, "y");
    EXPECT_EQ(a.begin()->second.asInt32(), 2);
}

TEST(IdentificationTest, UnknownFeatureClearsTheOutMapAndAnswersFalse) {
    IdentificationImpl identification;
    identification.setFeature("a", FeatureMap{{"x", Versatype(int32_t(1))}});
    // The entry stands for the result of an earlier lookup; a failed lookup must remove it so that
    // a caller can't mistake it for the unknown feature's data.
    FeatureMap out{{"stale", Versatype(true)}};
    EXPECT_FALSE(identification.getFeature("nope", out));
    EXPECT_TRUE(out.empty());
}

// Works in steps that change one side, expect a difference, then bring the other side level. Each
// step relies on the two being equal when it starts; otherwise its EXPECT_FALSE would pass for the
// wrong reason.
TEST(IdentificationTest, EqualityComparesEveryFieldIncludingTheWidthFlag) {
    IdentificationImpl a, b;
    EXPECT_TRUE(a == b);

    b.setMachineWidth(Length(25400.0, -1.0));  // same width, now present
    EXPECT_FALSE(a == b);
    a.setMachineWidth(Length(25400.0, -1.0));
    EXPECT_TRUE(a == b);
    a.setMachineWidth(Length(1.0, 36.0));
    EXPECT_FALSE(a == b);
    b.setMachineWidth(Length(1.0, 36.0));

    b.setFeature("f", FeatureMap{{"k", Versatype(int32_t(1))}});
    EXPECT_FALSE(a == b);
    // Now both sides have feature "f" with key "k" and differ just in the value, 2 against 1, so
    // comparing names or keys alone would not be enough.
    a.setFeature("f", FeatureMap{{"k", Versatype(int32_t(2))}});
    EXPECT_FALSE(a == b);
    a.setFeature("f", FeatureMap{{"k", Versatype(int32_t(1))}});
    EXPECT_TRUE(a == b);

    b.setVersion(1, 1, 1);
    EXPECT_FALSE(a == b);
    // Restores equality before the loop, whose first EXPECT_TRUE would fail if the versions still
    // differed.
    a.setVersion(1, 1, 1);
    for (const TextField& field : textFields()) {
        field.set(b, "x");
        EXPECT_FALSE(a == b) << field.label;
        field.set(a, "x");
        EXPECT_TRUE(a == b) << field.label;
    }
}

// The source has no width, while the target has a width of its own, one feature in common with the
// source and one that the source lacks. That separates what is overwritten from what survives the
// copy.
TEST(IdentificationTest, CopyFromTakesEveryValueButKeepsOwnWidthAndExtraFeatures) {
    IdentificationImpl source;
    for (const TextField& field : textFields()) {
        field.set(source, field.label);
    }
    source.setVersion(4, 5, 6);
    source.setFeature("shared", FeatureMap{{"k", Versatype(int32_t(9))}});

    IdentificationImpl target;
    target.setMachineWidth(Length(1.0, 44.0));
    // The key "old" must be gone after the copy: a shared feature takes the source's whole
    // dictionary, not a union of both.
    target.setFeature("shared", FeatureMap{{"old", Versatype(int32_t(1))}});
    target.setFeature("own", FeatureMap{{"o", Versatype(int32_t(1))}});
    target.copyFrom(source);

    for (const TextField& field : textFields()) {
        EXPECT_EQ(field.get(target), field.label);
    }
    uint32_t a = 0, b = 0, c = 0;
    target.getVersion(a, b, c);
    EXPECT_EQ((std::vector<uint32_t>{a, b, c}), (std::vector<uint32_t>{4, 5, 6}));
    Length width;
    ASSERT_TRUE(target.getMachineWidth(width));
    EXPECT_EQ(width.value, 44.0);
    EXPECT_EQ(target.getFeatureNames(), (std::vector<std::string>{"own", "shared"}));
    FeatureMap shared;
    target.getFeature("shared", shared);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared.begin()->first, "k");

    // A fresh element copied from the source equals it.
    IdentificationImpl fresh;
    // With no width or extra feature of its own to keep, the new element ends up equal to the
    // source.
    fresh.copyFrom(source);
    EXPECT_TRUE(fresh == source);
}

// Appends its name and the received pointer to a list owned by the test. Several subscribers write
// to the same list, so the order of calls between them shows, which separate lists could not tell.
// The list must outlive the subscribers, as they hold just a reference to it.
class RecordingSubscriber : public IIdentification::IStatusSubscriber {
public:
    RecordingSubscriber(std::vector<std::pair<std::string, IIdentification*>>& calls, std::string name)
        : calls_(calls), name_(std::move(name)) {}
    void onStatusChange(IIdentification* identification) override {
        calls_.emplace_back(name_, identification);
    }

private:
    std::vector<std::pair<std::string, IIdentification*>>& calls_;
    std::string name_;
};

TEST(IdentificationTest, NotifyCallsEverySubscriberInOrderWithTheElementItself) {
    IdentificationImpl identification;
    std::vector<std::pair<std::string, IIdentification*>> calls;
    // Notifying with no subscribers must simply return.
    identification.notifySubscribers();
    EXPECT_TRUE(calls.empty());

    RecordingSubscriber first(calls, "first"), second(calls, "second");
    EXPECT_FALSE(identification.subscribe(nullptr, Distance(5000, 9600u)));
    ASSERT_TRUE(identification.subscribe(&first, Distance(5000, 9600u)));
    ASSERT_TRUE(identification.subscribe(&second, Distance(5000, 9600u)));
    identification.notifySubscribers();
    // Typed as the interface pointer that the recorder stores, so the comparison checks that
    // subscribers get this very element and not a copy.
    IIdentification* self = &identification;
    EXPECT_EQ(calls,
              (std::vector<std::pair<std::string, IIdentification*>>{{"first", self}, {"second", self}}));

    // unsubscribe hands back the subscriber it removed. The second call finds nothing to remove
    // and answers null.
    EXPECT_EQ(identification.unsubscribe(&first), &first);
    EXPECT_EQ(identification.unsubscribe(&first), nullptr);
}

TEST(IdentificationTest, BlockOfANewElementShowsVersionTenLabelsAndZeroWidth) {
    LogCapture capture;
    IdentificationImpl identification;
    // The flag true adds the "Identification changed!" line ahead of the version. A width that was
    // never set prints as zero, and with no features the block ends at the width line.
    identification.printIdentification(true, "P");
    EXPECT_EQ(withoutPrefix(capture.texts()), (std::vector<std::string>{
                                                  "Identification changed! (printer P)",
                                                  "Version :      1.1.0",
                                                  "Printer Name:  ",
                                                  "Manufacturer:  ",
                                                  "Model Name:    ",
                                                  "Part Number:   ",
                                                  "Model Number:  ",
                                                  "Serial Number: ",
                                                  "Release Name:  ",
                                                  "Release Date:  ",
                                                  "Device region:  ",
                                                  "Device UUID:  ",
                                                  "Machine Width:  0 (0 in )",
                                              }));
}

TEST(IdentificationTest, BlockWithoutHeaderShowsFieldsWidthAndFeatures) {
    LogCapture capture;
    IdentificationImpl identification;
    identification.setVersion(2, 10, 3);
    identification.setPrinterName("Plotter");
    identification.setManufacturer("Maker");
    identification.setDeviceUuid("u-1");
    // Zero units per inch means the value is already in microns, so 25400 prints unchanged and as
    // 1 inch.
    identification.setMachineWidth(Length(0.0, 25400.0));
    identification.setFeature("f", FeatureMap{{"k", Versatype(int32_t(1))}, {"t", Versatype("on")}});
    identification.setFeature("g", FeatureMap{});
    dumpIdentification(&identification, false, "P");
    auto lines = withoutPrefix(capture.texts());
    // Twelve lines run from version to width, feature "f" takes four (opening, two keys, closing)
    // and the empty "g" takes two, which gives 18.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "Version :      2.10.3");
    EXPECT_EQ(lines[1], "Printer Name:  Plotter");
    EXPECT_EQ(lines[2], "Manufacturer:  Maker");
    EXPECT_EQ(lines[10], "Device UUID:  u-1");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.end()),
              (std::vector<std::string>{"Machine Width:  25400 (1 in )", "Feature \"f\" {",
                                        "\tKey: \"k\" Value = 1", "\tKey: \"t\" Value = on", "}",
                                        "Feature \"g\" {", "}"}));
}

// With units per inch above zero, inches are value / unitsPerInch and microns are inches * 25400:
// 300 / 600 is 0.5 inch or 12700 microns, and 36 / 1 is 36 inches or 914400 microns.
TEST(IdentificationTest, MachineWidthLineConvertsToMicronsAndInches) {
    struct Row {
        Length width;
        std::string expected;
    };
    const Row rows[] = {
        {Length(0.0, 25400.0), "Machine Width:  25400 (1 in )"},
        {Length(1.0, 36.0), "Machine Width:  914400 (36 in )"},
        {Length(600.0, 300.0), "Machine Width:  12700 (0.5 in )"},
    };
    for (const Row& row : rows) {
        IdentificationImpl identification;
        identification.setMachineWidth(row.width);
        LogCapture capture;
        dumpIdentification(&identification, false, "P");
        EXPECT_EQ(withoutPrefix(capture.texts()).at(11), row.expected);
    }
}

// An identification that lists a feature it cannot give.
class FeaturelessIdentification : public IdentificationImpl {
public:
    // Only the lookup is overridden. Names still come from the base class, so a feature stored
    // with setFeature is listed but can't be fetched.
    bool getFeature(const std::string& /*name*/, FeatureMap& dictionary) const override {
        dictionary.clear();
        return false;
    }
};

TEST(IdentificationTest, BlockNamesMissingFeaturesAndANullIdentification) {
    LogCapture capture;
    FeaturelessIdentification identification;
    identification.setFeature("f", FeatureMap{{"k", Versatype(int32_t(1))}});
    dumpIdentification(&identification, false, "P");
    auto lines = withoutPrefix(capture.texts());
    // The feature's opening and closing lines still appear, with a notice in place of the keys.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"Feature \"f\" {", "\tNo features found.", "}"}));

    dumpIdentification(nullptr, true, "P");
    // One line is expected although the block above was logged to the same capture, so each
    // texts() call has to return just what was logged since the previous one. The header is left
    // out here even though it was asked for.
    EXPECT_EQ(withoutPrefix(capture.texts()),
              std::vector<std::string>{"This printer does not implement the IIdentification interface."});
}

}  // namespace
