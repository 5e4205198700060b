/*
 * Checks how a settings object stores an extra-passes value handed to it, announces it to
 * subscribers and prints it. A value goes in through setPrintingQuality, reaches subscribers as a
 * snapshot, and is read back through getSnapshot or dumped to the log. Snapshots, whether fetched
 * or delivered to a callback, go back through deleteSnapshot, and subscribers are removed before
 * the settings are destroyed. Two tests flush the log after that destruction and expect it empty,
 * which is how an unreturned reference would show. The last test converts the enum to text and
 * back without a settings object.
 */
#include "printer/status/PrinterSettingsImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/status/ExtraPasses.h"
#include "printer/status/PrinterSettingsLog.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IPrinterSettings;
using Tolvane::PrinterSettingsImpl;
using Snapshot = IPrinterSettings::IDefaultPrintingConfigurationSnapshot;

// The back-end's own printing-quality object.
class Quality : public Snapshot::IPrintingQuality {
public:
    explicit Quality(OptionalEnum<ExtraPasses> value) : value_(value) {}
    OptionalEnum<ExtraPasses> getExtraPasses() const override { return value_; }

private:
    OptionalEnum<ExtraPasses> value_;
};

// The callback has to give back the snapshot it receives, so the subscriber keeps a reference to
// the settings, which must outlive it.
class SettingsSubscriber : public IPrinterSettings::IDefaultPrintingConfigurationSubscriber {
public:
    explicit SettingsSubscriber(PrinterSettingsImpl& settings) : settings_(settings) {}
    void onStatusChange(Snapshot* snapshot) override {
        // The valid flag is dropped here: an invalid pair holding ExtraPassesOn still adds
        // ExtraPassesOn.
        seen.push_back(snapshot->getPrintingQuality()->getExtraPasses().value);
        settings_.deleteSnapshot(snapshot);
    }
    std::vector<int32_t> seen;

private:
    PrinterSettingsImpl& settings_;
};

OptionalEnum<ExtraPasses> extraPassesOf(IPrinterSettings& settings) {
    Snapshot* snapshot = settings.getSnapshot();
    // Copied out before the snapshot is given back, because the quality object is reached through
    // it.
    OptionalEnum<ExtraPasses> value = snapshot->getPrintingQuality()->getExtraPasses();
    settings.deleteSnapshot(snapshot);
    return value;
}

TEST(PrinterSettingsTest, NewSettingsAnswerExtraPassesValidZero) {
    PrinterSettingsImpl settings;
    OptionalEnum<ExtraPasses> value = extraPassesOf(settings);
    EXPECT_TRUE(value.valid);
    EXPECT_EQ(value.value, ExtraPassesUnknownByTLH);
    Snapshot* snapshot = settings.getSnapshot();
    EXPECT_EQ(snapshot->getPrinterSettings(), settings.getPrinterSettings());
    EXPECT_EQ(settings.getPrinterSettings(), static_cast<IPrinterSettings*>(&settings));
    settings.deleteSnapshot(snapshot);
}

TEST(PrinterSettingsTest, EveryForeignQualityIsCopiedAndNotifiedTheOwnObjectNever) {
    // Declared outside the inner block so that it still captures while the settings are being
    // destroyed.
    LogCapture capture;
    {
        PrinterSettingsImpl settings;
        SettingsSubscriber a(settings), b(settings);
        ASSERT_TRUE(settings.subscribe(&a));
        ASSERT_TRUE(settings.subscribe(&b));

        // An invalid flag with a non-zero value shows that both halves are stored as given;
        // resetting invalid values to zero would fail the check below.
        Quality invalidOn(OptionalEnum<ExtraPasses>(false, ExtraPassesOn));
        settings.setPrintingQuality(&invalidOn);
        OptionalEnum<ExtraPasses> value = extraPassesOf(settings);
        EXPECT_FALSE(value.valid);
        EXPECT_EQ(value.value, ExtraPassesOn);
        EXPECT_EQ(a.seen, std::vector<int32_t>{ExtraPassesOn});
        EXPECT_EQ(b.seen, a.seen);

        // The same value again is written and notified again.
        settings.setPrintingQuality(&invalidOn);
        EXPECT_EQ(a.seen.size(), 2u);

        // Neither the settings' own quality object nor null is taken as a new value, so both
        // counts stay at 2.
        Snapshot* snapshot = settings.getSnapshot();
        settings.setPrintingQuality(snapshot->getPrintingQuality());
        settings.setPrintingQuality(nullptr);
        settings.deleteSnapshot(snapshot);
        EXPECT_EQ(a.seen.size(), 2u);
        EXPECT_EQ(b.seen.size(), 2u);
        // Nothing of this is logged.
        EXPECT_TRUE(capture.take().empty());
        settings.unsubscribe(&a);
        settings.unsubscribe(&b);
    }
    // Every reference was given back: no assertion at destruction.
    LogCapture::flushPending();
    EXPECT_TRUE(capture.take().empty());
}

TEST(PrinterSettingsTest, BlockShowsTheExtraPassesTextAndGivesItsReferenceBack) {
    LogCapture capture;
    {
        PrinterSettingsImpl settings;
        Quality on(OptionalEnum<ExtraPasses>(true, ExtraPassesOn));
        settings.setPrintingQuality(&on);
        dumpDefaultPrintingConfiguration(settings.getPrinterSettings(), "P");
        const std::string prefix = "(P) (Settings)(P)" + blanks(18);
        EXPECT_EQ(capture.take(),
                  (std::vector<LogCapture::Line>{{1, prefix + "Default Printing Configuration  {"},
                                                 {1, prefix + "\tExtra passes                      on"},
                                                 {1, prefix + " }"}}));
        // An invalid value still prints its table text.
        Quality invalidOff(OptionalEnum<ExtraPasses>(false, ExtraPassesOff));
        settings.setPrintingQuality(&invalidOff);
        dumpDefaultPrintingConfiguration(&settings, "P");
        EXPECT_EQ(capture.texts().at(1), prefix + "\tExtra passes                      off");
        // Null settings must add no line, since the capture is expected to be empty after the
        // block.
        dumpDefaultPrintingConfiguration(nullptr, "P");
    }
    LogCapture::flushPending();
    EXPECT_TRUE(capture.take().empty());
}

TEST(PrinterSettingsTest, ExtraPassesTextsAndParser) {
    EXPECT_EQ(toString(ExtraPassesUnknownByTLH, ""), "Unknown By TLH");
    EXPECT_EQ(toString(ExtraPassesOff, "x-"), "x-off");
    // For 3 the result is empty altogether; the prefix is not returned on its own.
    EXPECT_EQ(toString(ExtraPasses(3), "x-"), "");

    struct Row {
        std::string text;
        std::string prefix;
        bool parsed;
        int32_t value;
    };
    const Row rows[] = {
        {"on", "", true, ExtraPassesOn},
        {"Unknown By TLH", "", true, ExtraPassesUnknownByTLH},
        {"x-off", "x-", true, ExtraPassesOff},
        {"On", "", false, 9},
        {"on ", "", false, 9},
        {"off", "x-", false, 9},
    };
    for (const Row& row : rows) {
        // Starting from an invalid 9 makes a refused text visible: "On" returns false and leaves
        // both the 9 and the flag as they were, while "on" replaces both.
        OptionalEnum<ExtraPasses> out(false, 9);
        EXPECT_EQ(fromString(out, row.text, row.prefix), row.parsed) << row.text;
        EXPECT_EQ(out.value, row.value) << row.text;
        EXPECT_EQ(out.valid, row.parsed) << row.text;
    }
}

}  // namespace
