/*
 * Writes one identification as a block of log records: version, labelled texts, machine width and
 * feature dictionaries, read through the getters in that order. The log lock is taken once before
 * the first record, and each path after it ends in flushLogRecords, which also releases the lock.
 * Records come from one local helper, so they share a tag and a printer column.
 */
#include "printer/status/IdentificationLog.h"

#include <cstdint>
#include <sstream>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"

namespace {

const char* const kTag = "(Ident )";

std::ostream& line(const std::string& printerName) {
    return createLogRecord(kLogDetail, printerName) << kTag << formatPrinterColumn(printerName);
}

}  // namespace

void dumpIdentification(const IIdentification* identification, bool withHeader,
                        const std::string& printerName) {
    // Asked before the lock, so a dropped block costs no getter call and leaves nothing to flush.
    if (logDropsBlock()) {
        return;
    }
    lockLog();
    if (identification == nullptr) {
        line(printerName) << "This printer does not implement the IIdentification interface.";
        flushLogRecords();
        return;
    }
    if (withHeader) {
        line(printerName) << "Identification changed! (printer " << printerName << ")";
    }
    // getVersion returns no failure to test; the zeros make an unwritten version print as 0.0.0.
    uint32_t first = 0, second = 0, third = 0;
    identification->getVersion(first, second, third);
    line(printerName) << "Version :      " << first << "." << second << "." << third;
    line(printerName) << "Printer Name:  " << escapeControlCharacters(identification->getPrinterName());
    line(printerName) << "Manufacturer:  " << escapeControlCharacters(identification->getManufacturer());
    line(printerName) << "Model Name:    " << escapeControlCharacters(identification->getModelName());
    line(printerName) << "Part Number:   " << escapeControlCharacters(identification->getPartNumber());
    line(printerName) << "Model Number:  " << escapeControlCharacters(identification->getModelNumber());
    line(printerName) << "Serial Number: " << escapeControlCharacters(identification->getSerialNumber());
    line(printerName) << "Release Name:  " << escapeControlCharacters(identification->getReleaseName());
    line(printerName) << "Release Date:  " << escapeControlCharacters(identification->getReleaseDate());
    line(printerName) << "Device region:  " << escapeControlCharacters(identification->getDeviceRegion());
    line(printerName) << "Device UUID:  " << escapeControlCharacters(identification->getDeviceUuid());

    // An absent width leaves {0, 0} and prints as 0 microns, 0 inches.
    Length width(0.0, 0.0);
    identification->getMachineWidth(width);
    double microns = width.value;
    double inches = width.value / 25400.0;
    // unitsPerInch says how many units make an inch; zero means the value is taken as microns. A
    // value of 60960 at 2540 per inch gives 24 inches and 609600 microns; 609600 with zero units
    // gives the same pair.
    if (width.unitsPerInch != 0.0) {
        inches = width.value / width.unitsPerInch;
        microns = inches * 25400.0;
    }
    line(printerName) << "Machine Width:  " << microns << " (" << inches << " in )";

    for (const std::string& name : identification->getFeatureNames()) {
        line(printerName) << "Feature \"" << escapeControlCharacters(name) << "\" {";
        // Fresh for each feature, so entries of one do not show under the next.
        IIdentification::FeatureMap dictionary;
        // A true answer with an empty dictionary prints just the two brace lines.
        if (identification->getFeature(name, dictionary)) {
            for (const auto& entry : dictionary) {
                line(printerName) << "\tKey: \"" << escapeControlCharacters(entry.first)
                                  << "\" Value = " << escapeControlCharacters(entry.second.toString());
            }
        } else {
            line(printerName) << "\tNo features found.";
        }
        line(printerName) << "}";
    }
    flushLogRecords();
}
