/*
 * Tests how setFromSchema fills a waste collector snapshot from a WasteCollectorRecord. fullRecord
 * supplies a filled record, and a test removes or changes parts of it before passing it on.
 * Status, identifier and capacity go through a converter, here FakeConverter, whose list of calls
 * shows what was asked and in which order. The percentages arrive as text, and one that cannot be
 * read leads to an error in the log that LogCapture reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/maintenance/WasteCollectorImpl.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IPrinterMaintenanceTypes;
using Tolvane::WasteCollectorImpl;
using Tolvane::WasteCollectorRecord;
using Tolvane::WasteCollectorSnapshotImpl;

// Records what it is asked and answers fixed values.
class FakeConverter : public Tolvane::IWasteCollectorRecordConverter {
public:
    // Answers 2 for a given text and 0 for null without looking at the text itself, so the value
    // found in the snapshot tells which of the two was passed.
    OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState> getWasteCollectorStatus(
        const std::string* status, const std::string& printerName) override {
        calls.push_back("status " + (status ? *status : std::string("<null>")) + " " + printerName);
        return OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState>(true, status ? 2 : 0);
    }
    OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorIdentifier> getWasteCollectorIdentifier(
        const std::string* identifier, const std::string&) override {
        calls.push_back("identifier " + (identifier ? *identifier : std::string("<null>")));
        return OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorIdentifier>(true, identifier ? 3 : 0);
    }
    Volume fromCapacityToVolume(const WasteCollectorRecord::Capacity& capacity, const std::string&) override {
        calls.push_back("capacity " + capacity.unit);
        return Volume(static_cast<int32_t>(capacity.value), 0);
    }
    // Holds the calls in the order they came in. It grows from record to record, so a test that
    // reuses the converter clears it in between.
    std::vector<std::string> calls;
};

// Fills the texts, the capacity and the extension, so a test can take parts away one at a time.
// The percentages are texts here and become numbers only in the snapshot.
WasteCollectorRecord fullRecord() {
    WasteCollectorRecord record;
    record.id = 2;
    record.isPresent = true;
    record.partNumber = "PN";
    record.serialNumber = "SN";
    record.capacity = WasteCollectorRecord::Capacity{5.0, "l"};
    record.levelPercentage = "37.5";
    record.manufacturer = "ZV";
    record.status = "AlmostFull";
    WasteCollectorRecord::Extension extension;
    extension.remainingCapacityPercentage = "62.5";
    // 2^32 + 1700000000 = 5994967296 needs 64 bits. The int64_t matters, as shifting a plain
    // 32-bit int by 32 is undefined.
    extension.installationDate = (int64_t(1) << 32) + 1700000000;
    extension.selectabilityNumber = "SEL";
    extension.wasteCollectorId = "WasteCollector2";
    record.extension = extension;
    return record;
}

TEST(WasteCollectorRecordTest, FullRecordFillsEveryField) {
    LogCapture capture;
    WasteCollectorImpl element;
    WasteCollectorSnapshotImpl fresh(&element);
    FakeConverter converter;
    WasteCollectorRecord record = fullRecord();
    fresh.setFromSchema(&record, converter, "P");

    EXPECT_TRUE(fresh.getIsPresent());
    EXPECT_EQ(fresh.getPartNumber(), "PN");
    EXPECT_EQ(fresh.getSerialNumber(), "SN");
    EXPECT_EQ(fresh.getManufacturer(), "ZV");
    EXPECT_EQ(fresh.getSelectabilityNumber(), "SEL");
    EXPECT_EQ(fresh.getInstallationDate(), 1700000000u);  // the low 32 bits
    // 3 is the fake's answer to a non-null identifier, not a reading of the text WasteCollector2.
    EXPECT_EQ(fresh.getIdentifier().value, 3);
    EXPECT_EQ(fresh.getRemainingCapacityPercentage(), 62.5);
    EXPECT_EQ(fresh.getCapacity(), Volume(5, 0));
    EXPECT_EQ(fresh.getLevelPercentage(), 37.5);
    EXPECT_EQ(fresh.getStatus().value, 2);
    // The identifier is converted first, then the capacity, then the status. Comparing the whole
    // list also rules out extra calls.
    EXPECT_EQ(converter.calls,
              (std::vector<std::string>{"identifier WasteCollector2", "capacity l", "status AlmostFull P"}));
    EXPECT_TRUE(capture.take().empty());
}

TEST(WasteCollectorRecordTest, MissingPartsKeepTheDefaults) {
    LogCapture capture;
    WasteCollectorImpl element;
    FakeConverter converter;
    WasteCollectorRecord record = fullRecord();
    record.extension.reset();
    record.capacity.reset();
    record.manufacturer.reset();
    record.status.reset();
    WasteCollectorSnapshotImpl fresh(&element);
    fresh.setFromSchema(&record, converter, "P");

    EXPECT_EQ(fresh.getSelectabilityNumber(), "");
    EXPECT_EQ(fresh.getInstallationDate(), 0u);
    EXPECT_EQ(fresh.getIdentifier().value, 0);
    // Without an extension the converter is not asked for an identifier, so this valid 0 is the
    // snapshot's own default.
    EXPECT_TRUE(fresh.getIdentifier().valid);
    EXPECT_EQ(fresh.getRemainingCapacityPercentage(), 0.0);
    EXPECT_EQ(fresh.getCapacity(), Volume(0, 0));
    EXPECT_EQ(fresh.getManufacturer(), "");
    // This 0, by contrast, is the fake's answer to a null status.
    EXPECT_EQ(fresh.getStatus().value, 0);
    // An absent status still goes to the converter, which reports it.
    EXPECT_EQ(converter.calls, std::vector<std::string>{"status <null> P"});

    // An extension without its optional parts leaves those at their defaults;
    // the identifier is always converted.
    WasteCollectorRecord sparse = fullRecord();
    sparse.extension = WasteCollectorRecord::Extension{};
    WasteCollectorSnapshotImpl other(&element);
    // Drops the call noted for the first record, so that front below belongs to the sparse one.
    converter.calls.clear();
    other.setFromSchema(&sparse, converter, "P");
    EXPECT_EQ(other.getSelectabilityNumber(), "");
    EXPECT_EQ(other.getRemainingCapacityPercentage(), 0.0);
    EXPECT_EQ(converter.calls.front(), "identifier <null>");
}

TEST(WasteCollectorRecordTest, NullRecordChangesNothing) {
    WasteCollectorImpl element;
    FakeConverter converter;
    WasteCollectorSnapshotImpl fresh(&element);
    // A marker set by hand: if a null record reset the snapshot, this text would be lost.
    fresh.partNumber = "kept";
    fresh.setFromSchema(nullptr, converter, "P");
    EXPECT_EQ(fresh.getPartNumber(), "kept");
    EXPECT_TRUE(converter.calls.empty());
}

// A printer text that is not a number must not end the poll.
TEST(WasteCollectorRecordTest, NonNumericPercentagesReadAsZeroWithAnErrorLine) {
    struct Row {
        const char* level;
        const char* remaining;
        double expectedLevel;
        size_t errors;
    };
    // A readable value beside an unreadable one must survive: in the last row 12.5 is kept while
    // the empty text counts as the one error. 1e999 has the form of a number but exceeds the range
    // of a double, about 1.8e308, and together with x it makes two errors.
    const Row rows[] = {
        {"full", "62.5", 0.0, 1},
        {"", "62.5", 0.0, 1},
        {"1e999", "x", 0.0, 2},
        {"12.5", "", 12.5, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        LogCapture capture;
        WasteCollectorImpl element;
        FakeConverter converter;
        WasteCollectorRecord record = fullRecord();
        record.levelPercentage = row.level;
        record.extension->remainingCapacityPercentage = row.remaining;
        WasteCollectorSnapshotImpl fresh(&element);
        // A parser that throws on such texts, as std::stod does, must have its exceptions caught
        // inside setFromSchema.
        ASSERT_NO_THROW(fresh.setFromSchema(&record, converter, "P"));
        EXPECT_EQ(fresh.getLevelPercentage(), row.expectedLevel);
        EXPECT_EQ(
            capture.count("Error: WasteCollectorSnapshotImpl::setFromSchema. Invalid decimal value for "),
            2 * row.errors);                    // each with its error echo
        EXPECT_EQ(fresh.getStatus().value, 2);  // the rest of the record is still read
    }
    LogCapture capture;
    WasteCollectorImpl element;
    FakeConverter converter;
    WasteCollectorRecord record = fullRecord();
    record.levelPercentage = "abc";
    WasteCollectorSnapshotImpl fresh(&element);
    fresh.setFromSchema(&record, converter, "P");
    auto lines = capture.take();
    // One unreadable text gives two lines, the error and its echo; the first has to name the field
    // and quote the text as received. ASSERT stops the test before lines[0] could read an empty
    // list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, kLogError);
    EXPECT_EQ(lines[0].second,
              "(P) (Core  )(P)" + blanks(18) +
                  "Error: WasteCollectorSnapshotImpl::setFromSchema. Invalid decimal value for "
                  "LevelPercentage: \"abc\"");
}

}  // namespace
