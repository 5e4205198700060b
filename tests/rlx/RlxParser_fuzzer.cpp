// The REST printer's JSON documents. Byte 0 picks the kind, the rest is the
// body; where a kind takes several documents, NUL separates them.
//   0 identification: identity, configuration, job-ticket defaults
//   1 supplies: public and private lists, into the ink and printhead trees
//   2 media configuration, into the input devices
//   3 a date text
//   4 response headers, for the entity tag
//   5 a services discovery, read by the client twice
//   6 a token reply
// Kinds 1 and 2 run twice on one printer model, so the second pass updates
// what the first one made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "printer/root/Printer.h"
#include "printer/status/IdentificationImpl.h"
#include "rlx/HttpsProtocol.h"
#include "rlx/RlxClientPrinter.h"
#include "rlx/RlxInkRetrieval.h"
#include "rlx/RlxInputDevicesRetrieval.h"
#include "rlx/RlxMessages.h"
#include "rlx/RlxParser.h"
#include "rlx/RlxPrintheadsRetrieval.h"
#include "support/RecordingPrinterUpdater.h"

namespace {

using Tolvane::RlxParser;
const std::string kPrinter = "P";

struct Model {
    RecordingPrinterUpdater<> updater;
    Tolvane::Printer printer{kPrinter, &updater, Tolvane::PrinterGetters{}};
};

void supplies(const std::string& publicBody, const std::string& privateBody) {
    Model model;
    Tolvane::RlxInkRetrieval inks{kPrinter};
    Tolvane::RlxPrintheadsRetrieval printheads{kPrinter};
    inks.setSlotGroupSetter(&model.printer);
    inks.setSlotSetter(&model.printer);
    printheads.setSlotPHSetter(&model.printer);
    for (int pass = 0; pass < 2; ++pass) {
        rapidjson::Document publicDoc;
        rapidjson::Document privateDoc;
        if (!RlxParser::parseDocument(publicBody, publicDoc) ||
            !RlxParser::parseDocument(privateBody, privateDoc)) {
            return;
        }
        const RlxParser::Json* publicList = RlxParser::find(publicDoc, "/supplies/suppliesList");
        const RlxParser::Json* privateList = RlxParser::find(privateDoc, "/suppliesList");
        if (publicList == nullptr || !publicList->IsArray() || privateList == nullptr ||
            !privateList->IsArray()) {
            return;
        }
        inks.buildInkSlotsAndInkGroups(*publicList, *privateList);
        printheads.buildPrintheadSlots(*publicList, *privateList);
    }
}

void inputDevices(const std::string& body) {
    Model model;
    Tolvane::RlxInputDevicesRetrieval inputs{kPrinter};
    inputs.setInputDeviceSetter(&model.printer);
    inputs.updateInputDevices(body);
    inputs.updateInputDevices(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::privateSettings();
    fuzz::quietLogs();
    quarn::ws::rlx::trevisk::RlxMessages::setSink([](const std::string&) {});
    fuzz::InputReader input(data, size);
    switch (input.byte() % 7) {
        case 0: {
            const std::string identity = input.untilNul();
            const std::string configuration = input.untilNul();
            const std::string defaults = input.rest();
            Tolvane::IdentificationImpl identification;
            RlxParser::parseIdentification(identity, configuration, defaults, identification, kPrinter);
            break;
        }
        case 1: {
            const std::string publicBody = input.untilNul();
            supplies(publicBody, input.rest());
            break;
        }
        case 2:
            inputDevices(input.rest());
            break;
        case 3: {
            uint32_t value = 0;
            RlxParser::parseDate(input.rest(), value, kPrinter);
            break;
        }
        case 5: {
            using quarn::ws::rlx::trevisk::RlxClientPrinter;
            auto settings = std::make_unique<quarn::ws::rlx::trevisk::RlxPrinterSettings>();
            settings->printerAddress = "192.0.2.10";
            RlxClientPrinter client(std::move(settings));
            const std::string body = input.rest();
            client.parseDiscovery(body);
            client.parseDiscovery(body);
            client.getDiscoveryResult();
            break;
        }
        case 6:
            quarn::ws::rlx::trevisk::RlxClientPrinter::readTokenReply(input.rest());
            break;
        default: {
            std::string tag;
            quarn::ws::rlx::trevisk::HttpsProtocol::extractEntityTag(input.rest(), tag);
            break;
        }
    }
    return 0;
}
