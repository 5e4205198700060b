// Writes the request documents the library sends (colour-pipeline resource,
// job resume and reprint, paper-preset export): the schema binding
// serialises the request object on a context without namespace table, and
// the markup is then rewritten into the printers' form (prefixes, root name
// and its attributes, no type or nil marks, no empty media elements).
//
// Only markup is rewritten: character data stays exactly as the binding
// escaped it, so a value that holds "xsi:", " nil=\"true\"", a prefix or the
// root's name arrives intact.
//
// Threads: stateless; every call makes its own runtime context.
#ifndef ZVTL_WS_WSREQUESTWRITER_H
#define ZVTL_WS_WSREQUESTWRITER_H

#include <cstdint>
#include <functional>
#include <string>

struct soap;

class WsRequestWriter {
public:
    // Runs write (the binding's write operation of the request's root) on a
    // new context with the given time-out; true with the text in out.
    static bool serialize(uint64_t timeoutMicroseconds, const std::function<int(struct soap*)>& write,
                          std::string& out);

    // First generation: no type attributes; the first start and end tag of
    // the qmowsns root become rootName, the start tag with attributes.
    static std::string rewriteFirstGeneration(const std::string& text, const std::string& rootName,
                                              const std::string& attributes);
    // Second generation: no type attributes, "qmows2ns:" and "xsi:" dropped
    // from the markup, nil marks removed, empty MediaSource and
    // MediaDestination elements erased; the root's tags named rootName
    // ("pl:..." or "jq:..."), its first start tag with attributes.
    static std::string rewriteSecondGeneration(const std::string& text, const std::string& rootName,
                                               const std::string& attributes);
    // The export request: as the second generation, then the root and
    // PaperId named with the "tlws:" prefix, every root start tag with
    // attributes.
    static std::string rewriteExport(const std::string& text, const std::string& attributes);
};

#endif
