// What the web-service session accepts from a printer before it turns a text
// into a URL, and how client-supplied query values are written.
//
// Threads: stateless.
#ifndef ZVTL_WS_WSPATHRULES_H
#define ZVTL_WS_WSPATHRULES_H

#include <string>

class WsPathRules {
public:
    // A path on the printer: starts with "/" and not with "//" (which would
    // name another host; an "@" can then only be part of the path), and has
    // no control characters or blanks (which could end the request line or
    // add header lines).
    static bool isPrinterPath(const std::string& path);
    // A sub-path appended behind "/": the same rules without the leading "/".
    static bool isPrinterSubPath(const std::string& subPath);
    // A whole URL taken from a reply (the export location): no control
    // characters or blanks, and an http or https scheme.
    static bool isPrinterUrl(const std::string& url);
    // Percent-encodes every byte outside the unreserved set
    // (A-Z a-z 0-9 - . _ ~); normal values come out unchanged.
    static std::string encodeQueryValue(const std::string& value);
};

#endif
