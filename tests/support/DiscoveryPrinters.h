// Printer fixtures of the discovery responder (testing/discovery/responder.py)
// as JSON texts: an SLP printer with its attribute list, a WS-Discovery
// printer whose ProbeMatch carries the given elements, and the list of them.
//
//   printers({slpPrinter("192.0.2.2", "(x-zv-hn=plotter1),(x-zv-p1=MDL:ZV-1;)")})
#ifndef ZVTL_TESTS_SUPPORT_DISCOVERYPRINTERS_H
#define ZVTL_TESTS_SUPPORT_DISCOVERYPRINTERS_H

#include <string>
#include <vector>

#include "iolib/wsd_namespaces.h"

inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            // JSON takes a control character only as an escape.
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0x0F];
            out += kHex[c & 0x0F];
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// extra: further members, such as R"("passes": [1])".
inline std::string slpPrinter(const std::string& source, const std::string& attributes,
                              const std::string& extra = std::string()) {
    return "{\"protocol\": \"slp\", \"source\": " + jsonString(source) +
           ", \"attributes\": " + jsonString(attributes) + (extra.empty() ? "" : ", " + extra) + "}";
}

// The ProbeMatch's elements use the prefixes a (addressing), d (discovery),
// z (the maker's dictionary) and p (its PWG semantic model).
inline std::string wsdPrinter(const std::string& source, const std::string& match,
                              const std::string& extra = std::string()) {
    namespace ns = iolib::core::wsd_ns;
    const std::string document =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"") + ns::soap +
        "\" xmlns:a=\"" + ns::addressing + "\" xmlns:d=\"" + ns::discovery + "\" xmlns:z=\"" +
        ns::maker_dictionary + "\" xmlns:p=\"" + ns::maker_pwg +
        "\"><s:Header><a:RelatesTo>{relates_to}</a:RelatesTo></"
        "s:Header><s:Body><d:ProbeMatches><d:ProbeMatch>" +
        match + "</d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>";
    return "{\"protocol\": \"wsd\", \"source\": " + jsonString(source) +
           ", \"template\": " + jsonString(document) + (extra.empty() ? "" : ", " + extra) + "}";
}

inline std::string printers(const std::vector<std::string>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        out += (i == 0 ? "" : ", ") + list[i];
    }
    return out + "]";
}

#endif
