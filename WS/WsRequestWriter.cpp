/*
 * Turns request objects into XML text and then adapts that text to the names the printers expect.
 * serialize captures what a write callback puts out; the rewrite functions cut such text into tags
 * and character data, edit only the tags and join the pieces again. Both second-generation
 * rewrites start from the same cleaning step, which removes prefixes, so their name comparisons
 * work on bare names. The rewrites keep no state between calls.
 */
#include "WS/WsRequestWriter.h"

#include <memory>
#include <sstream>
#include <vector>

#include "WS/SoapSession.h"
#include "stdsoap2.h"

namespace {

// A piece of the serialised text: a tag ("<" to ">") or character data.
struct Piece {
    bool markup;
    std::string text;
};

// Loses nothing: joining the pieces gives the input back. "<a>x</a>" becomes "<a>", "x" and
// "</a>". A tag ends at the first ">", even one inside an attribute value, and an unclosed tag
// runs to the end of the text.
std::vector<Piece> split(const std::string& text) {
    std::vector<Piece> pieces;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '<') {
            size_t end = text.find('>', at);
            end = end == std::string::npos ? text.size() : end + 1;
            pieces.push_back({true, text.substr(at, end - at)});
            at = end;
        } else {
            size_t end = text.find('<', at);
            end = end == std::string::npos ? text.size() : end;
            pieces.push_back({false, text.substr(at, end - at)});
            at = end;
        }
    }
    return pieces;
}

std::string join(const std::vector<Piece>& pieces) {
    std::string out;
    for (const Piece& piece : pieces) {
        out += piece.text;
    }
    return out;
}

// The search resumes at the place of the erasure, so occurrences that close up are found too. The
// text to erase must not be empty, or the loop would never end.
void eraseAll(std::string& tag, const std::string& what) {
    for (size_t at = tag.find(what); at != std::string::npos; at = tag.find(what, at)) {
        tag.erase(at, what.size());
    }
}

// Drops every " xsi:type=..." attribute with its quoted value.
void eraseTypeAttributes(std::string& tag) {
    static const std::string kType = " xsi:type";
    for (size_t at = tag.find(kType); at != std::string::npos; at = tag.find(kType, at)) {
        const size_t open = tag.find('"', at + kType.size());
        const size_t close = open == std::string::npos ? std::string::npos : tag.find('"', open + 1);
        // If a quote is missing, everything from the attribute to the end of the tag goes, which
        // also ends the loop.
        tag.erase(at, close == std::string::npos ? std::string::npos : close + 1 - at);
    }
}

// The element name of a start, end or empty-element tag; empty for anything
// else (the XML declaration, comments).
std::string tagName(const std::string& tag, bool& end) {
    // Any prefix stays part of the name: "</x:Job>" gives "x:Job" with end set. An empty-element
    // tag counts as a start tag, with end false.
    end = tag.size() > 1 && tag[1] == '/';
    const size_t start = end ? 2 : 1;
    if (tag.size() <= start || tag[start] == '?' || tag[start] == '!') {
        return std::string();
    }
    const size_t stop = tag.find_first_of(" \t\r\n/>", start);
    return tag.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

// The name must be the one tagName returned for this very tag, because only its length decides how
// much is replaced.
void rename(std::string& tag, const std::string& name, bool end, const std::string& newName) {
    tag.replace(end ? 2 : 1, name.size(), newName);
}

// Inserts attributes behind the element name of a start tag.
void addAttributes(std::string& tag, const std::string& name, const std::string& attributes) {
    // The attributes go in directly behind the name, so they must begin with a blank. After a
    // rename the new name has to be passed, or the insertion lands inside it.
    tag.insert(1 + name.size(), attributes);
}

bool isEndTag(const Piece& piece, const std::string& name) {
    bool end = false;
    return piece.markup && tagName(piece.text, end) == name && end;
}

// Steps shared by the second-generation rewrites: type attributes, prefixes,
// schema-instance names and nil marks out of the markup; the empty media
// elements erased.
std::vector<Piece> cleanSecondGeneration(const std::string& text) {
    std::vector<Piece> pieces = split(text);
    for (Piece& piece : pieces) {
        if (piece.markup) {
            // The order counts. Type attributes are found by their "xsi:" prefix, so they go
            // before it is stripped; the nil mark is matched without the prefix, so it goes after.
            eraseTypeAttributes(piece.text);
            eraseAll(piece.text, "qmows2ns:");
            eraseAll(piece.text, "xsi:");
            eraseAll(piece.text, " nil=\"true\"");
        }
    }
    // Only the first start tag of each name is looked at. It is erased if it is an empty-element
    // tag or is followed at once by its end tag; with anything between the two, even white space,
    // the element stays.
    for (const char* name : {"MediaSource", "MediaDestination"}) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            bool end = false;
            if (!pieces[i].markup || tagName(pieces[i].text, end) != name || end) {
                continue;
            }
            if (pieces[i].text.size() > 1 && pieces[i].text[pieces[i].text.size() - 2] == '/') {
                pieces.erase(pieces.begin() + static_cast<long>(i));
            } else if (i + 1 < pieces.size() && isEndTag(pieces[i + 1], name)) {
                pieces.erase(pieces.begin() + static_cast<long>(i),
                             pieces.begin() + static_cast<long>(i) + 2);
            }
            // Leaving the loop here also means that the index is not used again after the erasure
            // has shifted the pieces.
            break;
        }
    }
    return pieces;
}

}  // namespace

bool WsRequestWriter::serialize(uint64_t timeoutMicroseconds, const std::function<int(struct soap*)>& write,
                                std::string& out) {
    // No namespace table: the binding writes no declarations, the rewrite
    // adds the printers' own.
    static struct Namespace kNoNamespaces[] = {{nullptr, nullptr, nullptr, nullptr}};
    SoapSession context(timeoutMicroseconds);
    struct soap* soap = context.soap();
    soap_set_namespaces(soap, kNoNamespaces);
    std::ostringstream stream;
    // The stream is destroyed before the context, so the context's own output must be back in
    // place before this function returns, whether the write succeeded or not.
    std::ostream* previous = soap->os;
    soap->os = &stream;
    const int result = write(soap);
    soap->os = previous;
    // On failure the partial text is dropped and out keeps its old value.
    if (result != SOAP_OK) {
        return false;
    }
    out = stream.str();
    return true;
}

std::string WsRequestWriter::rewriteFirstGeneration(const std::string& text, const std::string& rootName,
                                                    const std::string& attributes) {
    // Replaces the first start tag and the first end tag that begin with "qmowsns" by the given
    // root name. The old start tag goes as a whole, so its own attributes are lost and only the
    // given ones remain. Other tags lose just their type attributes.
    std::vector<Piece> pieces = split(text);
    bool startDone = false;
    bool endDone = false;
    for (Piece& piece : pieces) {
        if (!piece.markup) {
            continue;
        }
        eraseTypeAttributes(piece.text);
        if (!startDone && piece.text.compare(0, 8, "<qmowsns") == 0) {
            piece.text = "<" + rootName + attributes + ">";
            startDone = true;
        } else if (!endDone && piece.text.compare(0, 9, "</qmowsns") == 0) {
            piece.text = "</" + rootName + ">";
            endDone = true;
        }
    }
    return join(pieces);
}

std::string WsRequestWriter::rewriteSecondGeneration(const std::string& text, const std::string& rootName,
                                                     const std::string& attributes) {
    std::vector<Piece> pieces = cleanSecondGeneration(text);
    // The root name must carry a prefix of exactly three characters including the colon: "ab:Job"
    // gives "Job". A name shorter than three characters makes substr throw.
    const std::string local = rootName.substr(3);
    bool first = true;
    for (Piece& piece : pieces) {
        bool end = false;
        if (!piece.markup || tagName(piece.text, end) != local) {
            continue;
        }
        rename(piece.text, local, end, rootName);
        // Every element with the root's local name gets the prefix, but only the first start tag
        // gets the attributes.
        if (first && !end) {
            addAttributes(piece.text, rootName, attributes);
            first = false;
        }
    }
    return join(pieces);
}

std::string WsRequestWriter::rewriteExport(const std::string& text, const std::string& attributes) {
    static const std::string kRoot = "ExportPaperPresetRequest";
    static const std::string kPaperId = "PaperId";
    std::vector<Piece> pieces = cleanSecondGeneration(text);
    for (Piece& piece : pieces) {
        bool end = false;
        // Character data gets an empty name, which matches neither element below.
        const std::string name = piece.markup ? tagName(piece.text, end) : std::string();
        if (name == kRoot) {
            // Here the "tlws:" prefix is fixed and goes on two elements, the root and the paper
            // id; the names inside keep none. Only the root's start tag takes the attributes.
            rename(piece.text, name, end, "tlws:" + kRoot);
            if (!end) {
                addAttributes(piece.text, "tlws:" + kRoot, attributes);
            }
        } else if (name == kPaperId) {
            rename(piece.text, name, end, "tlws:" + kPaperId);
        }
    }
    return join(pieces);
}
