#include "printer/status/IdentificationLog.h"

#include <cstdint>
#include <sstream>

#include "printer/core/CoreLog.h"

namespace {

const char* const kTag = "(Ident )";

std::ostream& line(const std::string& printerName) {
    return createLogRecord(kLogDetail, printerName) << kTag << formatPrinterColumn(printerName);
}

}  // namespace

void dumpIdentification(const IIdentification* identification, bool withHeader,
                        const std::string& printerName) {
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
    uint32_t first = 0, second = 0, third = 0;
    identification->getVersion(first, second, third);
    line(printerName) << "Version :      " << first << "." << second << "." << third;
    line(printerName) << "Printer Name:  " << identification->getPrinterName();
    line(printerName) << "Manufacturer:  " << identification->getManufacturer();
    line(printerName) << "Model Name:    " << identification->getModelName();
    line(printerName) << "Part Number:   " << identification->getPartNumber();
    line(printerName) << "Model Number:  " << identification->getModelNumber();
    line(printerName) << "Serial Number: " << identification->getSerialNumber();
    line(printerName) << "Release Name:  " << identification->getReleaseName();
    line(printerName) << "Release Date:  " << identification->getReleaseDate();
    line(printerName) << "Device region:  " << identification->getDeviceRegion();
    line(printerName) << "Device UUID:  " << identification->getDeviceUuid();

    // An absent width leaves {0, 0} and prints as 0 microns, 0 inches.
    Length width(0.0, 0.0);
    identification->getMachineWidth(width);
    double microns = width.value;
    double inches = width.value / 25400.0;
    if (width.unitsPerInch != 0.0) {
        inches = width.value / width.unitsPerInch;
        microns = inches * 25400.0;
    }
    line(printerName) << "Machine Width:  " << microns << " (" << inches << " in )";

    for (const std::string& name : identification->getFeatureNames()) {
        line(printerName) << "Feature \"" << name << "\" {";
        IIdentification::FeatureMap dictionary;
        if (identification->getFeature(name, dictionary)) {
            for (const auto& entry : dictionary) {
                line(printerName) << "\tKey: \"" << entry.first << "\" Value = " << entry.second.toString();
            }
        } else {
            line(printerName) << "\tNo features found.";
        }
        line(printerName) << "}";
    }
    flushLogRecords();
}
