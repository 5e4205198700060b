#include "WS/SoapBindings.h"

#include <cstring>
#include <istream>
#include <streambuf>

#include "WsNamespaceUris.h"
#include "soap10H.h"
#include "soap20H.h"

namespace {

// A read-only stream over the reply bytes, so the parse needs no copy.
class MemoryBuffer : public std::streambuf {
public:
    MemoryBuffer(const char* data, size_t length) {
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

// Reading the second generation: every namespace URI binds to qmows2ns, so
// element names match whatever URIs a printer uses.
struct Namespace kGeneration2Reading[] = {
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"qmows2ns", WsNamespaceUris::kQmows2, "*", nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// The deepest element nesting of a document (comments, CDATA sections,
// declarations and quoted attribute values skipped). The runtime checks its
// depth limit only for elements it knows: unknown elements are skipped
// whole, however deep.
unsigned int nestingDepth(const char* data, size_t length, unsigned int limit) {
    unsigned int depth = 0;
    unsigned int deepest = 0;
    const char* p = data;
    const char* end = data + length;
    auto skipPast = [&](const char* marker) {
        const size_t n = std::strlen(marker);
        while (p < end && static_cast<size_t>(end - p) >= n && std::memcmp(p, marker, n) != 0) {
            ++p;
        }
        p = static_cast<size_t>(end - p) >= n ? p + n : end;
    };
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        const size_t left = static_cast<size_t>(end - p);
        if (left >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            skipPast("-->");
        } else if (left >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
            skipPast("]]>");
        } else if (left >= 2 && (p[1] == '?' || p[1] == '!')) {
            skipPast(">");
        } else if (left >= 2 && p[1] == '/') {
            if (depth > 0) {
                --depth;
            }
            skipPast(">");
        } else {
            char quote = 0;
            ++p;
            while (p < end && (quote != 0 || *p != '>')) {
                if (quote == 0 && (*p == '"' || *p == '\'')) {
                    quote = *p;
                } else if (quote != 0 && *p == quote) {
                    quote = 0;
                }
                ++p;
            }
            const bool empty = p < end && p[-1] == '/';
            if (!empty && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit) {
                    return deepest;
                }
            }
            if (p < end) {
                ++p;
            }
        }
    }
    return deepest;
}

}  // namespace

void* SoapBindings::readRoot(struct soap* soap, int generation, const char* data, size_t length, int& type) {
    type = 0;
    if (generation != 1 && generation != 2) {
        return nullptr;
    }
    if (nestingDepth(data, length, soap->maxlevel) > soap->maxlevel) {
        soap->error = SOAP_LEVEL;
        return nullptr;
    }
    MemoryBuffer buffer(data, length);
    std::istream in(&buffer);
    std::istream* previous = soap->is;
    soap->is = &in;
    const soap_mode previousMode = soap->imode;
    // The HTTP header has already been read: parse plain XML to the end.
    soap->imode |= SOAP_ENC_PLAIN;
    if (generation == 2) {
        // Its elements are all prefixed, and the runtime's namespace-
        // ignoring mode cannot skip unknown prefixed elements (it takes them
        // for envelope elements): match through the wildcard table instead.
        // First-generation children are unqualified and skip fine.
        soap->imode &= ~SOAP_XML_IGNORENS;
        soap_set_namespaces(soap, kGeneration2Reading);
    }
    void* root = nullptr;
    if (soap_begin_recv(soap) == SOAP_OK) {
        root = generation == 1 ? soap10::soap_getelement(soap, nullptr, &type)
                               : soap20::soap_getelement(soap, nullptr, &type);
        if (root == nullptr || soap_end_recv(soap) != SOAP_OK) {
            root = nullptr;
            type = 0;
        }
    }
    soap->imode = previousMode;
    soap->is = previous;
    return root;
}

const struct Namespace* SoapBindings::namespaces(int generation) {
    return generation == 1 ? kGeneration1 : kGeneration2;
}
