// A runtime context of its own for the enumeration look-ups of a reader,
// for when the context that parsed the document is busy with it.
//
//   SoapLookUpContext lookUp = newSoapLookUpContext();
//   if (lookUp) { lookUpSchemaText(lookUp.get(), text, ...); }
//
// Threads: one context, one thread at a time (its error field is written).
#ifndef ZVTL_WS_SOAPLOOKUPCONTEXT_H
#define ZVTL_WS_SOAPLOOKUPCONTEXT_H

#include <memory>

#include "stdsoap2.h"

namespace WebServiceHost {

struct SoapContextFree {
    void operator()(struct soap* soap) const {
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
};

using SoapLookUpContext = std::unique_ptr<struct soap, SoapContextFree>;

// Null when the runtime cannot allocate one.
inline SoapLookUpContext newSoapLookUpContext() {
    return SoapLookUpContext(soap_new());
}

}  // namespace WebServiceHost

#endif
