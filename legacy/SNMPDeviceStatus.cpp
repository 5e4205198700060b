/*
 * Asks the printer for one status value over SNMP and maps it to the abridged status plus an
 * uncertain flag. The result starts as no answer and changes only on a recognised value, so the
 * return value can be derived from the status at the end.
 * PrinterAbridgedSnapshot::updateMostRelevantStatus uses the flag to keep a firmer earlier status.
 */
#include "legacy/SNMPDeviceStatus.h"

#include "legacy/SNMPGetRequest.h"
#include "printer/core/CoreLog.h"

namespace LegacyHost {

bool SNMPDeviceStatus::update(OptionalEnum<AbridgedPrinterStatus>& status, uint32_t& uncertain) {
    status = OptionalEnum<AbridgedPrinterStatus>(true, AbridgedPrinterStatusNoAnswer);
    uncertain = 0;
    const std::string printer = session_->getAddress();
    Snmp_pp::Pdu answer;
    if (!SNMPGetRequest::send(*session_, {Snmp_pp::OvOid(3, "3.2.1.5")}, "Update device status ", answer)) {
        return false;
    }
    // One identifier was requested, so only index 0 is used. An empty answer leaves the status at
    // no answer and update returns false.
    for (int32_t i = 0; i < answer.get_vb_count(); ++i) {
        Snmp_pp::Vb vb;
        answer.get_vb(vb, i);
        if (i != 0) {
            logSNMP("Device status OID index out of bounds!!!", printer, kLogWarning);
            continue;
        }
        int32_t value = 0;
        if (!vb.get_value(value)) {
            logSNMP("Device status OID failed!!!", printer, kLogWarning);
            continue;
        }
        // Values 1, 3 and 4 all become Warning, but 1 and 4 also set uncertain. After Running, a 3
        // therefore replaces the stored status, while a 4 does not.
        switch (value) {
            case 1:
                status = OptionalEnum<AbridgedPrinterStatus>(true, AbridgedPrinterStatusWarning);
                uncertain = 1;
                logSNMP("Device status is unknown(1).", printer, kLogInfo);
                break;
            case 2:
                status = OptionalEnum<AbridgedPrinterStatus>(true, AbridgedPrinterStatusRunning);
                break;
            case 3:
                status = OptionalEnum<AbridgedPrinterStatus>(true, AbridgedPrinterStatusWarning);
                break;
            case 4:
                status = OptionalEnum<AbridgedPrinterStatus>(true, AbridgedPrinterStatusWarning);
                uncertain = 1;
                logSNMP("Device status is testing(4).", printer, kLogInfo);
                break;
            case 5:
                status = OptionalEnum<AbridgedPrinterStatus>(true, AbridgedPrinterStatusDown);
                break;
            // The status stays at no answer, so a printer that replies with, say, 7 counts as not
            // reachable.
            default:
                logSNMP("Update device status is returning an unknown value: " + std::to_string(value),
                        printer, kLogWarning);
                break;
        }
    }
    return status.value != AbridgedPrinterStatusNoAnswer;
}

}  // namespace LegacyHost
