// What the web-service session and the REST client accept from a printer
// before they turn a text into a URL, and how client-supplied query values are
// written.
//
// The runtime's URL parser takes everything before an "@" anywhere in a URL
// (path and query included) for user information and the text behind it for
// the host, so no URL the session sends may hold an "@".
//
// Threads: stateless.
#ifndef ZVTL_PRINTER_CORE_WSPATHRULES_H
#define ZVTL_PRINTER_CORE_WSPATHRULES_H

#include <string>

class WsPathRules {
public:
    // A path on the printer: starts with "/", has no "@" and no "//" before
    // its query (either would name another host or user), and no control
    // characters or blanks anywhere (which could end the request line or add
    // header lines).
    static bool isPrinterPath(const std::string& path);
    // A sub-path appended behind "/": the same rules without the leading "/".
    static bool isPrinterSubPath(const std::string& subPath);
    // A whole URL on the printer at printerAddress: an http or https scheme,
    // exactly that address as host, optionally a decimal port, then nothing
    // or a path; no "@", control characters or blanks anywhere. Every URL
    // the session requests passes this, also one taken from a reply (the
    // export location).
    static bool isPrinterUrl(const std::string& url, const std::string& printerAddress);
    // Percent-encodes every byte outside the unreserved set
    // (A-Z a-z 0-9 - . _ ~); normal values come out unchanged.
    static std::string encodeQueryValue(const std::string& value);
    // A job UUID that may go into a path or query: the 8-4-4-4-12
    // hexadecimal form, optionally in braces. True with the form without
    // braces in out; false (out untouched) for any other text.
    static bool uuidText(const std::string& text, std::string& out);
    // Whether url has the scheme, host and port of baseUrl (a port left out
    // is the scheme's default one); the rest of url is not looked at.
    static bool isSameOrigin(const std::string& url, const std::string& baseUrl);
};

#endif
