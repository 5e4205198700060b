/*
 * Maps a schema text to the model's text in steps: look-up to a schema code, conversion to the
 * model's number for the printer, cast to the model's enum, and printing; a failed look-up ends
 * this at once with the fixed unknown text.
 */
#include "WS/schema/WsInkTexts.h"

#include "WS/schema/SchemaTextLookUp.h"

#include "WS/schema/WSSchemaConverter.h"
#include "printer/core/ColorText.h"

namespace {

const char kUnknownText[] = "Unknown By TLH";

}  // namespace

std::string inkColorText(struct soap* soap, const std::string* text, const std::string& printer) {
    // code has no initial value, so it may be read only after a look-up that succeeded.
    soap20::qmows2ns__ColorValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__ColorValues, code)) {
        return kUnknownText;
    }
    return ITolvane::toString(
        static_cast<ITolvane::Color>(qmowsConverter::fromSchemaToTL(code, printer).value), "");
}

std::string inkAgentTypeText(struct soap* soap, const std::string* text, const std::string& printer) {
    soap20::qmows2ns__InkAgentTypeValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__InkAgentTypeValues, code)) {
        return kUnknownText;
    }
    return toString(static_cast<InkAgentType>(qmowsConverter::fromSchemaToTL(code, printer).value), "");
}
