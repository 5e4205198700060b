// JSON text for the fake printer's scripts: documents are written into
// string values, so their quotes and backslashes are escaped.
#ifndef ZVTL_TESTS_WS_WSJSONTEXT_H
#define ZVTL_TESTS_WS_WSJSONTEXT_H

#include <string>

// text with each '"' and '\' escaped, for use inside a JSON string.
inline std::string jsonEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// text as a quoted JSON string.
inline std::string jsonText(const std::string& text) {
    return "\"" + jsonEscaped(text) + "\"";
}

// A script step that answers with xml as its body.
inline std::string jsonBody(const std::string& xml) {
    return "{\"body\": " + jsonText(xml) + "}";
}

#endif  // ZVTL_TESTS_WS_WSJSONTEXT_H
