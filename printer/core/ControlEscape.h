// Escaping of control characters in texts that reach a log line.
//
// A printer's texts (model values, names, URIs, error texts) are written into
// log lines as they came; a line end or a terminal escape among them would let
// the printer forge lines in the client's log or drive the console that shows
// it. Each control character (0x00 to 0x1F and 0x7F) is written as "\xNN"
// with two upper-case hex digits, "\n" as "\x0A"; every other byte, UTF-8
// sequences included, stays as it is.
//
//   line << "Model Name:    " << escapeControlCharacters(identification->getModelName());
//
// Line writers escape the printer texts they format (ControlEscape::All).
// The log sink escapes each whole line once more with ControlEscape::Line,
// which keeps the two control characters the library's own lines hold (tabs
// of their indentation and the line end of a message that ends in one), so
// that no text, wherever it was formatted, breaks a line or carries an escape
// sequence to the client.
#ifndef ZVTL_PRINTER_CONTROLESCAPE_H
#define ZVTL_PRINTER_CONTROLESCAPE_H

#include <cstddef>
#include <string>
#include <string_view>

enum class ControlEscape {
    All,   // every control character
    Line,  // all but tabs and one line end as the text's last character
};

// The text with its control characters escaped as "\xNN" (see above).
std::string escapeControlCharacters(std::string_view text, ControlEscape mode = ControlEscape::All);

// Where escapeControlCharacters would first change the text, or npos when it
// would leave it as it is.
size_t findControlCharacter(std::string_view text, ControlEscape mode = ControlEscape::All);

#endif
