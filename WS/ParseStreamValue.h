// Numbers that the web-service documents carry as text (ids, percentages,
// property values): one value of type T read from the start of the text the
// way a stream extraction reads it.
//
// Threads: any; no state.
#ifndef ZVTL_WS_PARSESTREAMVALUE_H
#define ZVTL_WS_PARSESTREAMVALUE_H

#include <sstream>
#include <string>

// Leading white space is skipped, the longest valid prefix is read and what
// follows it is ignored. False (value unspecified) for an empty text, a text
// without digits at its start, or a value out of T's range.
template <class T>
bool parseStreamValue(const std::string& text, T& value) {
    std::istringstream in(text);
    in >> value;
    return !in.fail() && !in.bad();
}

#endif
