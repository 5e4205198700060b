// Entry points into the generated schema bindings of both generations: the
// root-element dispatcher of each (which reads the next element and reports
// its binding type) and their namespace tables.
//
// Threads: stateless; each call uses the caller's runtime context.
#ifndef ZVTL_WS_SOAPBINDINGS_H
#define ZVTL_WS_SOAPBINDINGS_H

#include <cstddef>
#include <string>

struct soap;
struct Namespace;

class SoapBindings {
public:
    // Parses one document held in memory with the binding of generation 1 or
    // 2, after XmlReplyNormaliser's checks and rewriting. Returns the root
    // object (owned by the context) and its binding type, or null with type
    // 0; the context's error tells why.
    static void* readRoot(struct soap* soap, int generation, const char* data, size_t length, int& type);
    // The same for a document XmlReplyNormaliser has already written.
    static void* readNormalisedRoot(struct soap* soap, int generation, const std::string& document,
                                    int& type);

    // The namespace table of a generation, for what the library writes.
    static const struct Namespace* namespaces(int generation);
};

#endif
