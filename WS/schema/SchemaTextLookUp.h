// The code of a second-generation enumerated text: the position of the text
// in the schema's list, found only when the text is exactly one of the
// listed values. The generated look-up alone would also take a decimal
// number ("2") for a code, which no printer's text means.
//
// Threads: any; the context's error is left as it was.
#ifndef ZVTL_WS_SCHEMATEXTLOOKUP_H
#define ZVTL_WS_SCHEMATEXTLOOKUP_H

#include <cstring>
#include <string>

#include "stdsoap2.h"

namespace WebServiceHost {

template <class E>
bool lookUpSchemaText(struct soap* soap, const std::string& text,
                      int (*toCode)(struct soap*, const char*, E*), const char* (*toText)(struct soap*, E),
                      E& code) {
    const int error = soap->error;
    E found;
    const bool listed = toCode(soap, text.c_str(), &found) == SOAP_OK;
    soap->error = error;
    if (!listed) {
        return false;
    }
    const char* canonical = toText(soap, found);
    if (canonical == nullptr || text != canonical) {
        return false;
    }
    code = found;
    return true;
}

// The generated look-up alone (decimal numbers taken for codes too); false
// for an absent text.
template <class E>
bool lookUpSchemaCode(struct soap* soap, const std::string& text,
                      int (*toCode)(struct soap*, const char*, E*), E& code) {
    const int error = soap->error;
    const bool found = toCode(soap, text.c_str(), &code) == SOAP_OK;
    soap->error = error;
    return found;
}

template <class E>
bool lookUpSchemaCode(struct soap* soap, const std::string* text,
                      int (*toCode)(struct soap*, const char*, E*), E& code) {
    return text != nullptr && lookUpSchemaCode(soap, *text, toCode, code);
}

}  // namespace WebServiceHost

#endif
