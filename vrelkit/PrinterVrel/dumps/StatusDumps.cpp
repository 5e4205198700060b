/*
 * Turns identification data, device status, activities and a discovered printer into lines of the
 * client dump log. Each dump takes the dump lock, opens its lines and ends with
 * flushVrelLogRecords, which writes them as one section and releases the lock. Client enumeration
 * numbers become words by way of the core types, and text read from the interfaces passes through
 * escapeControlCharacters. The dumps keep no state between calls.
 */
#include "vrelkit/PrinterVrel/dumps/StatusDumps.h"

#include <cstdint>
#include <map>
#include <vector>

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/status/DeviceStatusTypes.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace {

// The word of a client enumeration value, through the model's text table.
template <class E>
std::string statusText(int32_t value) {
    // The number carries no type of its own, so the caller must pick the E that belongs to the
    // value; a wrong E would still compile and give a word from another table.
    return TLHconverter::fromVrelToTL<E>(value).toString("");
}

// Opens a line at detail level under the identification tag; the dump lock must be held. The null
// default stands for a line without indent.
std::ostringstream& identLine(const std::string& printer, const char* indent = nullptr) {
    return createVrelDumpLine(kLogDetail, kTagIdent, printer, indent);
}

std::ostringstream& statusLine(const std::string& printer, const char* indent = nullptr) {
    return createVrelDumpLine(kLogDetail, kTagStatus, printer, indent);
}

// Gives the name word followed by the type word, joined by "; type = ", so callers write just
// their own label in front.
std::string activityText(const DeviceActivityVrel& activity) {
    return statusText<DeviceActivityName>(activity.name) +
           "; type = " + statusText<DeviceActivityType>(activity.type);
}

}  // namespace

// The lock is taken before the null check because the null case writes a line as well. Both ways
// out flush, which releases the lock.
void showIdentification(IIdentificationVrel* identification, const std::string& printer) {
    lockVrelLog();
    if (identification == nullptr) {
        identLine(printer) << "This printer does not implement the IIdentification interface.";
        flushVrelLogRecords();
        return;
    }
    const std::vector<std::string> groups = identification->getFeatureNames();
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t third = 0;
    identification->getVersion(&first, &second, &third);
    int32_t width = 0;
    // The width counts only if the call returns true; otherwise the zero is not printed and the
    // line says unknown.
    const bool hasWidth = identification->getMachineWidth(width);

    identLine(printer) << "Version :      " << first << "." << second << "." << third;
    identLine(printer) << "Printer Name:  " << escapeControlCharacters(identification->getPrinterName());
    identLine(printer) << "Model Name:    " << escapeControlCharacters(identification->getModelName());
    identLine(printer) << "Part Number:   " << escapeControlCharacters(identification->getPartNumber());
    identLine(printer) << "Model Number:  " << escapeControlCharacters(identification->getModelNumber());
    identLine(printer) << "Serial Number: " << escapeControlCharacters(identification->getSerialNumber());
    identLine(printer) << "Release Name:  " << escapeControlCharacters(identification->getReleaseName());
    identLine(printer) << "Release Data:  " << escapeControlCharacters(identification->getReleaseDate());
    if (hasWidth) {
        // The raw number is printed first, then inches: dividing by 25.4 and by 1000 treats the
        // width as micrometres. A width of 914400 gives 36 in. The division runs in floating point
        // because 25.4 is a double, so fractions are kept.
        identLine(printer) << "Machine Width:  " << width << " (" << width / 25.4 / 1000.0 << " in )";
    } else {
        identLine(printer) << "Machine width: unknown";
    }
    for (const std::string& group : groups) {
        identLine(printer) << "Feature \"" << escapeControlCharacters(group) << "\" {";
        // A new map for each group keeps the entries of one feature group from showing up under
        // the next. Being a std::map, it lists the keys in sorted order.
        std::map<std::string, bool> features;
        // A false result writes the "No features found." line, while a true result with an empty
        // map leaves just the opening and closing braces.
        if (identification->getFeatures(group, features)) {
            for (const auto& entry : features) {
                identLine(printer, "\t")
                    << "Key: \"" << escapeControlCharacters(entry.first) << "\" Value = " << entry.second;
            }
        } else {
            identLine(printer, "\t") << "No features found.";
        }
        identLine(printer) << "}";
    }
    flushVrelLogRecords();
}

void showDeviceStatusOverview(IDeviceStatusVrel::IStatusSnapshot::IStatusOverview* overview,
                              const std::string& printer) {
    if (overview == nullptr) {
        return;
    }
    // The status, severity and list are read, and the first two turned into words, before the lock
    // is taken, which keeps the locked part short. The legacy message is the exception: it is read
    // under the lock, and only when needed.
    const int32_t status = overview->getMostRelevantStatus();
    const int32_t severity = overview->getSeverity();
    std::vector<int32_t> statuses;
    overview->getStatusList(statuses);
    const std::string statusWord = statusText<PrinterStatus>(status);
    const std::string severityWord = statusText<DeviceStatusSeverity>(severity);

    lockVrelLog();
    statusLine(printer) << "Device most relevant status = " << statusWord << "; severity = " << severityWord;
    // For this one status the printer's own message and category take the place of the status
    // list, so the list read above is not written.
    if (status == IDeviceStatusVrel::PrinterStatusLegacyUserReportedTopLevelStatus) {
        std::string message;
        int32_t category = 0;
        overview->getUserReportedTopLevelStatus(message, category);
        statusLine(printer) << "Legacy printer. Message = " << escapeControlCharacters(message)
                            << " category = " << statusText<PrinterStatusLegacyCategory>(category);
    } else {
        statusLine(printer) << "->Device statuses list ";
        for (int32_t entry : statuses) {
            statusLine(printer, "\t") << "Device status = " << statusText<PrinterStatus>(entry);
        }
        statusLine(printer) << "<-Device statuses list ";
    }
    flushVrelLogRecords();
}

// The changed flag alters only the wording of the first line; the activity list is written either
// way, even after the warning for a missing most relevant activity.
void showDeviceStatusActivitiesOverview(IDeviceStatusVrel::IStatusSnapshot* snapshot, bool changed,
                                        const std::string& printer) {
    if (snapshot == nullptr) {
        return;
    }
    lockVrelLog();
    // The pointer may be null, so it is tested before activityText reads through it. It is used
    // but not released here.
    const DeviceActivityVrel* mostRelevant = snapshot->getMostRelevantActivity();
    if (mostRelevant == nullptr) {
        createVrelDumpLine(kLogWarning, kEchoWarning, printer) << "Most relevant activity returns NULL!!!";
    } else if (changed) {
        statusLine(printer) << "Device status activities changed! (printer " << printer << ")"
                            << " most relevant activity name = " << activityText(*mostRelevant);
    } else {
        statusLine(printer) << "Most relevant activity name = " << activityText(*mostRelevant);
    }
    std::vector<DeviceActivityVrel> activities;
    snapshot->getActivities(activities);
    statusLine(printer) << "Activities list ->";
    for (const DeviceActivityVrel& activity : activities) {
        statusLine(printer, "\t") << "Activity name = " << activityText(activity);
    }
    statusLine(printer) << "Activities list <-";
    flushVrelLogRecords();
}

// Here printer is the discovered device and not a name as in the other dumps, so there is no
// printer name to hand to the log line.
void showDiscoveredPrinter(IDiscovery::IDiscoveredPrinter* printer, bool callback) {
    if (printer == nullptr) {
        return;
    }
    lockVrelLog();
    // The stream is kept by reference because the record is put together in two steps: the start
    // depends on callback, the model, serial and firmware part is common. A second
    // createVrelDumpLine call would begin another line.
    std::ostringstream& line = createVrelDumpLine(kLogInfo, kTagDiscov, "");
    if (callback) {
        line << "(tlz callback) Printer discovered! (url = " << escapeControlCharacters(printer->getUrl())
             << ")"
             << "(ip = " << escapeControlCharacters(printer->getIp()) << ")";
    } else {
        line << "Printer discovered! (url = " << escapeControlCharacters(printer->getUrl()) << ")";
    }
    line << "(model = " << escapeControlCharacters(printer->getModel())
         << " serial = " << escapeControlCharacters(printer->getSerial())
         << " fw = " << escapeControlCharacters(printer->getFw()) << ")";
    flushVrelLogRecords();
}
