/*
 * Reads the printer's texts and width code in one SNMP request and passes them to a setter in a
 * single call, or fetches the model name alone. Values are recognised by their position in the
 * answer, so the identifier list and the index tests must change together.
 */
#include "legacy/SNMPIdentification.h"

#include <vector>

#include "legacy/SNMPGetRequest.h"
#include "printer/core/CoreLog.h"

namespace LegacyHost {

namespace {

const double kUnitsPerInch = 25400.0;

// Machine width codes 2 to 13, in inches.
bool widthInches(int32_t code, double& inches) {
    static const double table[] = {17, 24, 36, 42, 60, 64, 11, 17, 22, 34, 44, 40};
    if (code < 2 || code > 13) {
        return false;
    }
    inches = table[code - 2];
    return true;
}

}  // namespace

void SNMPIdentification::update(Tolvane::IIdentificationAbridgedSetter* setter, bool withoutWidth) {
    const std::string printer = session_->getAddress();
    if (setter == nullptr) {
        logSNMP("Identification setter is NULL!!!", printer, kLogWarning);
        return;
    }
    std::vector<Snmp_pp::OvOid> oids = {Snmp_pp::OvOid(1, "1.1.3.1"), Snmp_pp::OvOid(1, "1.1.3.2"),
                                        Snmp_pp::OvOid(1, "1.1.3.3"), Snmp_pp::OvOid(1, "1.1.3.6")};
    // The width goes last, so leaving it out does not shift the indices of the four texts.
    if (!withoutWidth) {
        oids.emplace_back(1, "1.1.1.41");
    }
    Snmp_pp::Pdu answer;
    // On failure the setter is not called, so what it received earlier stands.
    if (!SNMPGetRequest::send(*session_, oids, "Update identification ", answer)) {
        return;
    }
    std::string texts[4];
    // A length of -1 stands for an unknown width and is what the setter gets if the width was not
    // requested or not usable. Code 4 replaces it with 36 * 25400 = 914400 units.
    Length width(kUnitsPerInch, -1.0);
    for (int32_t i = 0; i < answer.get_vb_count(); ++i) {
        Snmp_pp::Vb vb;
        answer.get_vb(vb, i);
        if (i < 4) {
            texts[i] = vb.valueText();
        } else if (i == 4) {
            int32_t code = 0;
            double inches = 0.0;
            if (!vb.get_value(code)) {
                logSNMP("Identification width OID failed!!!", printer, kLogWarning);
            } else if (!widthInches(code, inches)) {
                logSNMP("OID machine width not expected!!!", printer, kLogWarning);
            } else {
                width = Length(kUnitsPerInch, inches * kUnitsPerInch);
            }
        } else {
            logSNMP("Identification OID index out of bounds!!!", printer, kLogWarning);
        }
    }
    // The model name is the second identifier requested but the setter's first argument, hence
    // texts[1] before texts[0]. The pointers refer to locals and are valid only during this call.
    setter->setIdentification(texts[1].c_str(), texts[0].c_str(), texts[2].c_str(), texts[3].c_str(), &width);
}

bool SNMPIdentification::getModelName(std::string& out) {
    Snmp_pp::Pdu answer;
    if (!SNMPGetRequest::send(*session_, {Snmp_pp::OvOid(1, "1.1.3.2")}, "Update getModelName ", answer)) {
        return false;
    }
    for (int32_t i = 0; i < answer.get_vb_count(); ++i) {
        Snmp_pp::Vb vb;
        answer.get_vb(vb, i);
        // Reads the same identifier that update passes on as the model name.
        if (i == 0) {
            out = vb.valueText();
        } else {
            logSNMP("Identification OID index out of bounds!!!", session_->getAddress(), kLogWarning);
        }
    }
    return true;
}

}  // namespace LegacyHost
