// SNMP answers as an agent may give them. Byte 0: an agent error status
// when its low three bits are 7 (the next byte), else none; then up to six
// records (BER type, length, value bytes). Each record goes through the
// adapter's value forms; then the three readers run against a session whose
// get answers every requested binding with the records in turn, the input
// devices initialised first as the poll does.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "legacy/PrinterAbridged.h"
#include "legacy/SNMPDeviceStatus.h"
#include "legacy/SNMPIdentification.h"
#include "legacy/SNMPInputDevices.h"
#include "legacy/SNMPSession.h"
#include "legacy/Snmp.h"

namespace {

struct Record {
    uint8_t type;
    std::string value;
};

// Answers in place of the agent.
class ScriptedSession : public LegacyHost::SNMPSession {
public:
    ScriptedSession(std::vector<Record> records, int32_t errorStatus)
        : SNMPSession("127.0.0.1", 10000), records_(std::move(records)), errorStatus_(errorStatus) {}

    int32_t get(Snmp_pp::Pdu& pdu) override {
        if (records_.empty()) {
            return Snmp_pp::SNMP_CLASS_TIMEOUT;
        }
        if (errorStatus_ != 0) {
            pdu.set_error(errorStatus_, 1);
            return errorStatus_;
        }
        std::vector<Snmp_pp::Vb> answer;
        for (const Snmp_pp::Vb& asked : pdu.vbs()) {
            const Record& record = records_[next_++ % records_.size()];
            answer.push_back(Snmp_pp::Snmp::binding(asked.get_oid(), record.type, record.value));
        }
        pdu.set_vbs(std::move(answer));
        return Snmp_pp::SNMP_CLASS_SUCCESS;
    }

private:
    std::vector<Record> records_;
    int32_t errorStatus_;
    size_t next_ = 0;
};

void readValue(const Snmp_pp::Vb& vb) {
    int32_t number = 0;
    vb.get_value(number);
    vb.get_printable_value();
    vb.valueText();
    char buffer[Snmp_pp::Vb::kOctetBufferSize];
    size_t length = 0;
    vb.copyOctets(buffer, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::privateSettings();
    fuzz::quietLogs();
    fuzz::InputReader input(data, size);
    const uint8_t selector = input.byte();
    const int32_t errorStatus = (selector & 7) == 7 ? input.byte() : 0;
    std::vector<Record> records;
    while (!input.empty() && records.size() < 6) {
        Record record;
        record.type = input.byte();
        record.value = input.bytes(input.byte());
        records.push_back(std::move(record));
    }
    for (const Record& record : records) {
        readValue(Snmp_pp::Snmp::binding(Snmp_pp::Oid("1.3.6.1.4.1.99999.1"), record.type, record.value));
    }

    ScriptedSession session(records, errorStatus);
    Tolvane::PrinterAbridged printer("127.0.0.1", nullptr);
    LegacyHost::SNMPIdentification identification(&session);
    identification.update(&printer, false);
    std::string model;
    identification.getModelName(model);
    OptionalEnum<AbridgedPrinterStatus> status;
    uint32_t uncertain = 0;
    LegacyHost::SNMPDeviceStatus(&session).update(status, uncertain);
    LegacyHost::SNMPInputDevices inputs(&session, &printer, 0xFFFFFFFFu);
    inputs.initialize();
    inputs.update(true);
    inputs.update(false);
    return 0;
}
