/*
 * Finds a printer's input devices over SNMP, keeps those whose type the tree mask selects, and
 * passes their state to a setter. initialize must run first: it probes for the highest input
 * number, reads a type for each number and sizes the device array. update then walks the types
 * again and fills the chosen devices in the same order, so both passes must select alike. The
 * first update also checks which inputs are present and assigns input ids if every read succeeded.
 */
#include "legacy/SNMPInputDevices.h"

#include <cstring>
#include <vector>

#include "legacy/SNMPGetRequest.h"
#include "printer/core/CoreLog.h"

namespace LegacyHost {

namespace {

// Highest input number that getCount probes; inputs above it are not found.
const int32_t kHighestInput = 9;
// 25400/720 in single precision: 1/720 inch in 1/25400 inch.
const double kUnitsPer720th = 35.27777862548828125;

// Bits of a device's status. The digit in the last three names is the bit tested in the printer's
// ready value, not the position here: value bit 2 is stored as 0x80 and bit 8 as 0x200.
const uint64_t kMediaOverLimit = 0x1;
const uint64_t kMediaBit4 = 0x4;
const uint64_t kMediaBit2 = 0x80;
const uint64_t kMediaBit8 = 0x200;

// A media size in 1/720 inch as a length in 1/25400 inch. Sizes beyond the
// 32-bit range saturate rather than overflow.
Length mediaLength(int32_t v) {
    if (v < 0) {
        return Length(1.0, -1.0);
    }
    const double units = static_cast<double>(v) * kUnitsPer720th;
    const uint32_t truncated = units >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(units);
    return Length(25400.0, static_cast<double>(truncated));
}

// Maps a device type to its bit in treeMask_. Zero marks an unsupported type, which chosen relies
// on to reject it.
uint32_t maskBit(int32_t type) {
    switch (type) {
        case IMediaSystemStatusAbridged::InputDeviceAbridgedRoll:
            return 0x2;
        case IMediaSystemStatusAbridged::InputDeviceAbridgedTray:
            return 0x4;
        case IMediaSystemStatusAbridged::InputDeviceAbridgedManualSheet:
            return 0x8;
        default:
            return 0;
    }
}

}  // namespace

SNMPInputDevices::SNMPInputDevices(SNMPSession* session, Tolvane::IInputDeviceAbridgedSetter* setter,
                                   uint32_t treeMask)
    : session_(session), setter_(setter), treeMask_(treeMask) {}

std::string SNMPInputDevices::oidSuffix(int32_t n, const char* column) const {
    return prefix_ + std::to_string(n) + column;
}

// Decides membership for both initialize and update. An unsupported type logs a warning on every
// call, so once or more per polling pass.
bool SNMPInputDevices::chosen(const Tolvane::InputDeviceAbridgedImpl& entry) const {
    const uint32_t bit = maskBit(entry.getType().value);
    if (bit == 0) {
        logSNMP("Not supported input device type!!!", session_->getAddress(), kLogWarning);
        return false;
    }
    return (treeMask_ & bit) != 0;
}

// Probes from the highest number down and stops at the first answer, so the result is the highest
// input that answers, not how many do. If just 1 and 3 answer, it returns 3 after seven requests.
// The empty prefix keeps the expected failures out of the log.
int32_t SNMPInputDevices::getCount() {
    int32_t count = 0;
    for (int32_t n = kHighestInput; n >= 1 && count == 0; --n) {
        Snmp_pp::Pdu answer;
        if (SNMPGetRequest::send(*session_, {Snmp_pp::OvOid(1, oidSuffix(n, ".17"))}, "", answer)) {
            count = n;
        }
    }
    logSNMP("SNMPInputDevices::getCount = " + std::to_string(count), session_->getAddress(), kLogInfo);
    return count;
}

void SNMPInputDevices::initialize() {
    typeCount_ = getCount();
    if (typeCount_ < 1) {
        typeCount_ = 0;
        logSNMP("Warning: input devices count is zero!!!", session_->getAddress(), kLogWarning);
        // Leaves the arrays unallocated, which update reports as an assertion.
        return;
    }
    types_.reset(new Tolvane::InputDeviceAbridgedImpl[static_cast<size_t>(typeCount_)]);
    int32_t devices = 0;
    for (int32_t n = 1; n <= typeCount_; ++n) {
        Tolvane::InputDeviceAbridgedImpl& entry = types_[static_cast<size_t>(n - 1)];
        // A failed read is not fatal: the entry keeps its initial type and chosen then decides on
        // that.
        readType(n, entry);
        devices += chosen(entry) ? 1 : 0;
    }
    // Sized by the first pass, then filled without gaps. With tray, manual sheet and roll found
    // and a mask of 0x6, the tray goes to slot 0 and the roll to slot 1.
    devices_.reset(new Tolvane::InputDeviceAbridgedImpl[static_cast<size_t>(devices)]);
    deviceCount_ = devices;
    int32_t j = 0;
    for (int32_t i = 0; i < typeCount_; ++i) {
        const Tolvane::InputDeviceAbridgedImpl& entry = types_[static_cast<size_t>(i)];
        if (chosen(entry) && j < deviceCount_) {
            devices_[static_cast<size_t>(j++)].setType(entry.getType());
        }
    }
}

// Sets the type from the printer's code: 1 is a tray, 2 a roll, 4 a manual sheet. Other or
// unreadable values keep the type the entry had. Returns true once the request succeeds, even if
// the type was not recognised.
bool SNMPInputDevices::readType(int32_t n, Tolvane::InputDeviceAbridgedImpl& entry) {
    const std::string printer = session_->getAddress();
    Snmp_pp::Pdu answer;
    if (!SNMPGetRequest::send(*session_, {Snmp_pp::OvOid(1, oidSuffix(n, ".17"))}, "Update input devices ",
                              answer)) {
        return false;
    }
    for (int32_t i = 0; i < answer.get_vb_count(); ++i) {
        Snmp_pp::Vb vb;
        answer.get_vb(vb, i);
        if (i != 0) {
            logSNMP("InDev OID index out of bounds!!!", printer, kLogWarning);
            continue;
        }
        int32_t value = 0;
        if (!vb.get_value(value)) {
            logSNMP("InDev type OID failed!!!", printer, kLogWarning);
        } else if (value == 2) {
            entry.setType({true, IMediaSystemStatusAbridged::InputDeviceAbridgedRoll});
        } else if (value == 1) {
            entry.setType({true, IMediaSystemStatusAbridged::InputDeviceAbridgedTray});
        } else if (value == 4) {
            entry.setType({true, IMediaSystemStatusAbridged::InputDeviceAbridgedManualSheet});
        } else {
            logSNMP("InDev type unknown!!!", printer, kLogWarning);
        }
    }
    entry.setStatus(0);
    return true;
}

// Pass true on the first call after initialize, since only that read asks whether inputs are
// present and may assign ids.
void SNMPInputDevices::update(bool firstRead) {
    if (setter_ == nullptr) {
        reportAssertion(__FILE__, __LINE__, "Error: update SNMP input devices  setter is NULL!!!",
                        printerName_);
    }
    if (!types_ || !devices_) {
        reportAssertion(__FILE__, __LINE__, "Error: update SNMP input devices  inDevs is NULL!!!",
                        printerName_);
    }
    bool failed = false;
    int32_t j = 0;
    // i + 1 is the printer's input number, while j is the slot in the packed device array. In the
    // tray, manual sheet and roll case, the roll is read as input 3 into slot 1.
    for (int32_t i = 0; i < typeCount_ && types_; ++i) {
        if (!chosen(types_[static_cast<size_t>(i)])) {
            continue;
        }
        if (j < deviceCount_ && !readDevice(i + 1, devices_[static_cast<size_t>(j)], !firstRead)) {
            failed = true;
        }
        // Advances after a failed read too, so the following devices still land in their own
        // slots.
        ++j;
    }
    if (firstRead && !failed) {
        assignInputIds();
    }
    // Runs after failed reads as well; a device whose request failed keeps its earlier values.
    // Without arrays the setter gets null and 0, which PrinterAbridgedSnapshot::updateInputDevices
    // refuses.
    if (setter_ != nullptr) {
        setter_->setInputDevices(devices_.get(), devices_ ? deviceCount_ : 0);
    }
}

bool SNMPInputDevices::readDevice(int32_t n, Tolvane::InputDeviceAbridgedImpl& device, bool laterRead) {
    // A device not marked present is skipped without a request, and this counts as success.
    if (laterRead && (device.getStatus() & kPresent) != kPresent) {
        return true;
    }
    std::vector<Snmp_pp::OvOid> oids = {
        Snmp_pp::OvOid(1, oidSuffix(n, ".20")), Snmp_pp::OvOid(1, oidSuffix(n, ".4")),
        Snmp_pp::OvOid(1, oidSuffix(n, ".10")), Snmp_pp::OvOid(1, oidSuffix(n, ".11")),
        Snmp_pp::OvOid(2, "8.2.1.11.1." + std::to_string(n))};
    // Must stay last in the list: index 5 overrides the status that index 4 builds.
    if (!laterRead) {
        oids.emplace_back(1, oidSuffix(n, ".16"));
    }
    Snmp_pp::Pdu answer;
    if (!SNMPGetRequest::send(*session_, oids, "Update input devices ", answer)) {
        return false;
    }
    const std::string printer = session_->getAddress();
    uint64_t status = 0;
    for (int32_t i = 0; i < answer.get_vb_count(); ++i) {
        Snmp_pp::Vb vb;
        answer.get_vb(vb, i);
        int32_t value = 0;
        switch (i) {
            case 0:
                device.setIdentifier(vb.valueText());
                break;
            case 1: {
                char buffer[Snmp_pp::Vb::kOctetBufferSize];
                size_t length = 0;
                if (!vb.copyOctets(buffer, length)) {
                    logSNMP("InDev media name OID failed!!!", printer, kLogWarning);
                } else {
                    // Drops the first two octets, so a value of two octets or fewer gives an empty
                    // name.
                    device.setMediaName(length <= 2 ? "" : buffer + 2);
                }
                break;
            }
            case 2:
                if (vb.get_value(value)) {
                    device.setMediaWidth(mediaLength(value));
                } else {
                    logSNMP("InDev media width OID failed!!!", printer, kLogWarning);
                }
                break;
            case 3:
                if (vb.get_value(value)) {
                    device.setMediaHeight(mediaLength(value));
                } else {
                    logSNMP("InDev media heigth OID failed!!!", printer, kLogWarning);
                }
                break;
            case 4:
                if (!vb.get_value(value)) {
                    logSNMP("InDev media media ready OID failed!!!", printer, kLogWarning);
                    break;
                }
                // Any readable ready value marks the device present, whatever its bits are.
                status |= kPresent;
                // Bits are looked at only up to 16. A value of 6 sets just kMediaBit4, because bit
                // 4 takes precedence over bit 2; 12 sets kMediaBit4 and kMediaBit8; 16 sets
                // neither and leaves the device merely present.
                if (value > 16) {
                    status |= kMediaOverLimit;
                } else {
                    if ((value & 4) != 0) {
                        status |= kMediaBit4;
                    } else if ((value & 2) != 0) {
                        status |= kMediaBit2;
                    }
                    if ((value & 8) != 0) {
                        status |= kMediaBit8;
                    }
                }
                break;
            case 5:
                if (!vb.get_value(value)) {
                    logSNMP("InDev media media status OID failed!!!", printer, kLogWarning);
                } else if (value == 1) {
                    status = 0;
                }
                break;
            default:
                logSNMP("InDev OID index out of bounds!!!", printer, kLogWarning);
                break;
        }
    }
    // Stored once after all values are seen, replacing the previous status instead of adding to
    // it.
    device.setStatus(status);
    return true;
}

}  // namespace LegacyHost
