// The bounded pass over every XML reply before any parser sees it: checks
// the nesting depth and the attribute counts (the runtime's parser spends
// time quadratic in the attributes of one element, and checks its depth
// limit only for elements it knows), and writes the document out with every
// element name reduced to its local name and every namespace declaration
// dropped, so that the bindings match elements by local name whatever
// prefixes and namespace URIs a printer declares. Attributes other than the
// declarations (xsi:type, xsi:nil, ...) are kept as they are; comments,
// CDATA sections, declarations and text are copied unchanged.
//
// Threads: stateless.
#ifndef ZVTL_WS_XMLREPLYNORMALISER_H
#define ZVTL_WS_XMLREPLYNORMALISER_H

#include <cstddef>
#include <string>

class XmlReplyNormaliser {
public:
    // Far above any real document.
    static constexpr size_t kMaxAttributesPerElement = 256;
    static constexpr size_t kMaxAttributes = 100000;

    // 0 with the normalised document in out; SOAP_LEVEL when elements nest
    // deeper than maxLevel, SOAP_OCCURS when an element or the document has
    // too many attributes, SOAP_SYNTAX_ERROR for a tag that cannot be read.
    static int normalise(const char* data, size_t length, unsigned int maxLevel, std::string& out);
};

#endif
