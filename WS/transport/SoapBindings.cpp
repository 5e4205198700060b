/*
 * Turns the bytes of a reply into the object tree of the schema binding for generation 1 or 2.
 * readRoot first has the document checked and rewritten, then readNormalisedRoot lets the caller's
 * gSOAP context read it from memory instead of its socket, hands it to that generation's
 * dispatcher and puts the context's stream and mode back.
 */
#include "WS/transport/SoapBindings.h"

#include <cstring>
#include <istream>
#include <streambuf>
#include <string>

#include "WS/transport/XmlReplyNormaliser.h"
#include "WsNamespaceUris.h"
#include "soap10H.h"
#include "soap20H.h"

namespace {

// A read-only stream over the reply bytes, so the parse needs no copy.
class MemoryBuffer : public std::streambuf {
public:
    MemoryBuffer(const char* data, size_t length) {
        // setg takes non-const pointers, but the stream only reads here. The bytes are not copied
        // and must outlive the buffer.
        char* begin = const_cast<char*>(data);
        setg(begin, begin, begin + length);
    }
};

struct Namespace kGeneration1[] = {
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

struct Namespace kGeneration2[] = {
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"qmows2ns", WsNamespaceUris::kQmows2, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

void* SoapBindings::readRoot(struct soap* soap, int generation, const char* data, size_t length, int& type) {
    type = 0;
    std::string normalised;
    const int checked = XmlReplyNormaliser::normalise(data, length, soap->maxlevel, normalised);
    if (checked != SOAP_OK) {
        soap->error = checked;
        return nullptr;
    }
    return readNormalisedRoot(soap, generation, normalised, type);
}

void* SoapBindings::readNormalisedRoot(struct soap* soap, int generation, const std::string& document,
                                       int& type) {
    type = 0;
    if (generation != 1 && generation != 2) {
        return nullptr;
    }
    MemoryBuffer buffer(document.data(), document.size());
    std::istream in(&buffer);
    std::istream* previous = soap->is;
    soap->is = &in;
    const soap_mode previousMode = soap->imode;
    // The HTTP header has already been read: parse plain XML to the end. The
    // document declares no namespace: every name matches by its local part.
    soap->imode |= SOAP_ENC_PLAIN | SOAP_XML_IGNORENS;
    soap_set_namespaces(soap, namespaces(generation));
    void* root = nullptr;
    if (soap_begin_recv(soap) == SOAP_OK) {
        root = generation == 1 ? soap10::soap_getelement(soap, nullptr, &type)
                               : soap20::soap_getelement(soap, nullptr, &type);
        // A document counts only if it also ends properly; a root from a failed parse stays with
        // the context, which frees it later.
        if (root == nullptr || soap_end_recv(soap) != SOAP_OK) {
            root = nullptr;
            type = 0;
        }
    }
    // Must run after success and failure alike: in is a local object, and soap->is would otherwise
    // point to it after the return.
    soap->imode = previousMode;
    soap->is = previous;
    return root;
}

const struct Namespace* SoapBindings::namespaces(int generation) {
    return generation == 1 ? kGeneration1 : kGeneration2;
}
