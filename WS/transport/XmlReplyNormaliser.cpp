/*
 * Rewrites an XML text in one forward pass, tag by tag, without building a tree. Text between tags
 * and markup such as comments go out as they are, while start and end tags are rebuilt with local
 * names and without namespace declarations. The pass stops at the first limit exceeded or tag it
 * cannot read; it does not check that end tags match their start tags.
 */
#include "WS/transport/XmlReplyNormaliser.h"

#include <cstring>

#include "stdsoap2.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// '=' is included so that the same test ends element names and attribute names.
bool isNameEnd(char c) {
    return isBlank(c) || c == '/' || c == '>' || c == '=';
}

// A namespace declaration: "xmlns" or "xmlns:prefix".
bool isDeclaration(const char* name, size_t length) {
    // The length tests come first so that name[5] is read only when it belongs to the name.
    // "xmlns:a" counts as a declaration, "xmlnsa" does not.
    return length >= 5 && std::memcmp(name, "xmlns", 5) == 0 && (length == 5 || name[5] == ':');
}

// p_ only moves forward and never passes end_. What it passes is either written to out_ or dropped
// on purpose, so each step must leave p_ at the first character not yet handled.
class Scanner {
public:
    Scanner(const char* data, size_t length, std::string& out) : p_(data), end_(data + length), out_(out) {}

    int run(unsigned int maxLevel) {
        unsigned int depth = 0;
        size_t attributes = 0;
        while (p_ < end_) {
            const char* open = static_cast<const char*>(std::memchr(p_, '<', static_cast<size_t>(end_ - p_)));
            if (open == nullptr) {
                out_.append(p_, end_);
                break;
            }
            out_.append(p_, open);
            p_ = open;
            // The longer markers must be tested before "<!": a comment such as "<!-- a>b -->"
            // would otherwise end at its first '>', and a '<' further on in it would be read as a
            // tag.
            if (startsWith("<!--")) {
                copyPast("-->");
            } else if (startsWith("<![CDATA[")) {
                copyPast("]]>");
            } else if (startsWith("<?") || startsWith("<!")) {
                copyPast(">");
            } else if (startsWith("</")) {
                p_ += 2;
                out_ += "</";
                writeLocalName();
                copyPast(">");
                // A stray end tag leaves the depth at 0; the unsigned counter would otherwise wrap
                // round to a huge value and the next start tag would be judged wrongly.
                if (depth > 0) {
                    --depth;
                }
            } else {
                size_t count = 0;
                bool empty = false;
                const int result = startTag(count, empty);
                if (result != SOAP_OK) {
                    return result;
                }
                attributes += count;
                if (count > XmlReplyNormaliser::kMaxAttributesPerElement ||
                    attributes > XmlReplyNormaliser::kMaxAttributes) {
                    return SOAP_OCCURS;
                }
                // An empty element opens no level. With maxLevel 2, <a><b><c/></b></a> passes,
                // while <a><b><c> fails at c with depth 3.
                if (!empty && ++depth > maxLevel) {
                    return SOAP_LEVEL;
                }
            }
        }
        return SOAP_OK;
    }

private:
    bool startsWith(const char* marker) const {
        const size_t n = std::strlen(marker);
        return static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, marker, n) == 0;
    }

    // Copies up to and including marker (or to the end).
    void copyPast(const char* marker) {
        const size_t n = std::strlen(marker);
        const char* q = p_;
        while (static_cast<size_t>(end_ - q) >= n && std::memcmp(q, marker, n) != 0) {
            ++q;
        }
        // Without the marker everything left is copied and p_ reaches end_, which also ends the
        // loop in run().
        q = static_cast<size_t>(end_ - q) >= n ? q + n : end_;
        out_.append(p_, q);
        p_ = q;
    }

    // Writes the name at p_ without its prefix.
    void writeLocalName() {
        // Each colon moves the start on, so the last one decides: "ns:Job" is written as "Job",
        // and a name without a colon is written whole.
        const char* local = p_;
        while (p_ < end_ && !isNameEnd(*p_)) {
            if (*p_ == ':') {
                local = p_ + 1;
            }
            ++p_;
        }
        out_.append(local, p_);
    }

    void skipBlanks() {
        while (p_ < end_ && isBlank(*p_)) {
            ++p_;
        }
    }

    // Rebuilds one start tag from its '<' on. Blanks between attributes and around '=' are dropped
    // and one space is written before each attribute kept. empty is set only for a tag closed by
    // "/>", which tells run() not to count a level.
    int startTag(size_t& count, bool& empty) {
        ++p_;
        out_ += '<';
        writeLocalName();
        for (;;) {
            skipBlanks();
            if (p_ >= end_) {
                return SOAP_OK;  // truncated: the parser reports it
            }
            if (*p_ == '>') {
                out_ += '>';
                ++p_;
                return SOAP_OK;
            }
            if (*p_ == '/') {
                if (end_ - p_ < 2 || p_[1] != '>') {
                    return SOAP_SYNTAX_ERROR;
                }
                out_ += "/>";
                p_ += 2;
                empty = true;
                return SOAP_OK;
            }
            const char* name = p_;
            while (p_ < end_ && !isNameEnd(*p_)) {
                ++p_;
            }
            const size_t nameLength = static_cast<size_t>(p_ - name);
            skipBlanks();
            if (nameLength == 0 || p_ >= end_ || *p_ != '=') {
                return SOAP_SYNTAX_ERROR;
            }
            ++p_;
            skipBlanks();
            if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) {
                return SOAP_SYNTAX_ERROR;
            }
            const char quote = *p_;
            // value starts at the opening quote and p_ ends after the closing one, so the append
            // below copies the quotes too. Only the same quote character closes the value: x =
            // 'a>"b' becomes x='a>"b'.
            const char* value = p_;
            const char* close =
                static_cast<const char*>(std::memchr(p_ + 1, quote, static_cast<size_t>(end_ - p_ - 1)));
            if (close == nullptr) {
                return SOAP_SYNTAX_ERROR;
            }
            p_ = close + 1;
            // Declarations are counted before they are dropped, so they use up the limits as well.
            ++count;
            if (count > XmlReplyNormaliser::kMaxAttributesPerElement) {
                return SOAP_OCCURS;
            }
            if (!isDeclaration(name, nameLength)) {
                out_ += ' ';
                out_.append(name, nameLength);
                out_ += '=';
                out_.append(value, p_);
            }
        }
    }

    const char* p_;
    const char* end_;
    std::string& out_;
};

}  // namespace

int XmlReplyNormaliser::normalise(const char* data, size_t length, unsigned int maxLevel, std::string& out) {
    // out is cleared first, so data must not point into it. After an error it holds the part
    // written up to that point.
    out.clear();
    out.reserve(length);
    return Scanner(data, length, out).run(maxLevel);
}
