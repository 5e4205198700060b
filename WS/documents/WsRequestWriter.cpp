/*
 * Turns a request object into text through the schema binding and then edits that text into the
 * form the printers take. The output of serialize is the input of one of the three rewrites, which
 * cut it into segments of markup and character data, change the markup segments only and join them
 * again. No state passes between the steps except the text itself. Attribute strings are inserted
 * as they come, so one that is not empty must begin with a space.
 */
#include "WS/documents/WsRequestWriter.h"

#include <memory>
#include <sstream>
#include <vector>

#include "WS/transport/SoapSession.h"
#include "stdsoap2.h"

namespace {

// A stretch of the serialised text: a tag ("<" to ">") or character data.
struct Segment {
    bool markup;
    std::string text;
};

// Walks the text once. The segments hold every character in its order, so join gives the input
// back when nothing was changed. A tag without its closing bracket runs to the end of the text.
std::vector<Segment> split(const std::string& text) {
    std::vector<Segment> segments;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '<') {
            size_t end = text.find('>', at);
            end = end == std::string::npos ? text.size() : end + 1;
            segments.push_back({true, text.substr(at, end - at)});
            at = end;
        } else {
            size_t end = text.find('<', at);
            end = end == std::string::npos ? text.size() : end;
            segments.push_back({false, text.substr(at, end - at)});
            at = end;
        }
    }
    return segments;
}

std::string join(const std::vector<Segment>& segments) {
    std::string out;
    for (const Segment& segment : segments) {
        out += segment.text;
    }
    return out;
}

void eraseAll(std::string& tag, const std::string& what) {
    // The search goes on from the place of the erasure, because the next match can begin right
    // there.
    for (size_t at = tag.find(what); at != std::string::npos; at = tag.find(what, at)) {
        tag.erase(at, what.size());
    }
}

// Drops every " xsi:type=..." attribute with its quoted value.
void eraseTypeAttributes(std::string& tag) {
    // The leading space belongs to the pattern, so no stray blank stays behind in the tag.
    static const std::string kType = " xsi:type";
    for (size_t at = tag.find(kType); at != std::string::npos; at = tag.find(kType, at)) {
        const size_t open = tag.find('"', at + kType.size());
        const size_t close = open == std::string::npos ? std::string::npos : tag.find('"', open + 1);
        // With the blank at 2 and the closing quote at 14, 14 + 1 - 2 = 13 characters go. A value
        // without its closing quote takes the rest of the tag with it.
        tag.erase(at, close == std::string::npos ? std::string::npos : close + 1 - at);
    }
}

// The element name of a start, end or empty-element tag; empty for anything
// else (the XML declaration, comments).
std::string tagName(const std::string& tag, bool& end) {
    end = tag.size() > 1 && tag[1] == '/';
    const size_t start = end ? 2 : 1;
    if (tag.size() <= start || tag[start] == '?' || tag[start] == '!') {
        return std::string();
    }
    // A slash also stops the name, so an empty-element tag gives the same name as a start tag.
    const size_t stop = tag.find_first_of(" \t\r\n/>", start);
    return tag.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

// The name and the end flag must be those tagName gave for this very tag: the name begins at 2
// behind the slash of an end tag, at 1 otherwise.
void rename(std::string& tag, const std::string& name, bool end, const std::string& newName) {
    tag.replace(end ? 2 : 1, name.size(), newName);
}

// Inserts attributes behind the element name of a start tag.
void addAttributes(std::string& tag, const std::string& name, const std::string& attributes) {
    tag.insert(1 + name.size(), attributes);
}

bool isEndTag(const Segment& segment, const std::string& name) {
    bool end = false;
    return segment.markup && tagName(segment.text, end) == name && end;
}

// Steps shared by the second-generation rewrites: type attributes, prefixes,
// schema-instance names and nil marks out of the markup; the empty media
// elements erased.
std::vector<Segment> cleanSecondGeneration(const std::string& text) {
    std::vector<Segment> segments = split(text);
    for (Segment& segment : segments) {
        if (segment.markup) {
            // The order matters: eraseTypeAttributes looks for the "xsi:" prefix and must run
            // before that prefix is erased, while the nil mark is sought without its prefix and
            // must come after.
            eraseTypeAttributes(segment.text);
            eraseAll(segment.text, "qmows2ns:");
            eraseAll(segment.text, "xsi:");
            eraseAll(segment.text, " nil=\"true\"");
        }
    }
    for (const char* name : {"MediaSource", "MediaDestination"}) {
        // Only the first start tag of each name is looked at. An empty-element tag loses its one
        // segment, a start tag directly followed by its end tag loses two; anything between the
        // tags, even a blank, keeps the element.
        for (size_t i = 0; i < segments.size(); ++i) {
            bool end = false;
            if (!segments[i].markup || tagName(segments[i].text, end) != name || end) {
                continue;
            }
            if (segments[i].text.size() > 1 && segments[i].text[segments[i].text.size() - 2] == '/') {
                segments.erase(segments.begin() + static_cast<long>(i));
            } else if (i + 1 < segments.size() && isEndTag(segments[i + 1], name)) {
                segments.erase(segments.begin() + static_cast<long>(i),
                               segments.begin() + static_cast<long>(i) + 2);
            }
            break;
        }
    }
    return segments;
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
    std::ostream* previous = soap->os;
    soap->os = &stream;
    const int result = write(soap);
    // The stream is destroyed before the context, so the context gets its former stream back on
    // success and failure alike.
    soap->os = previous;
    if (result != SOAP_OK) {
        // The caller's out keeps its former value here.
        return false;
    }
    out = stream.str();
    return true;
}

std::string WsRequestWriter::rewriteFirstGeneration(const std::string& text, const std::string& rootName,
                                                    const std::string& attributes) {
    std::vector<Segment> segments = split(text);
    bool startDone = false;
    bool endDone = false;
    for (Segment& segment : segments) {
        if (!segment.markup) {
            continue;
        }
        eraseTypeAttributes(segment.text);
        // The whole tag is replaced, so attributes the binding wrote on it are gone. This relies
        // on the root being the only element with that prefix, because a child's end tag would
        // otherwise be taken for the root's.
        if (!startDone && segment.text.compare(0, 8, "<qmowsns") == 0) {
            segment.text = "<" + rootName + attributes + ">";
            startDone = true;
        } else if (!endDone && segment.text.compare(0, 9, "</qmowsns") == 0) {
            segment.text = "</" + rootName + ">";
            endDone = true;
        }
    }
    return join(segments);
}

std::string WsRequestWriter::rewriteSecondGeneration(const std::string& text, const std::string& rootName,
                                                     const std::string& attributes) {
    std::vector<Segment> segments = cleanSecondGeneration(text);
    // Skips a two-character prefix and its colon: "jq:Root" gives "Root". A rootName shorter than
    // three characters makes substr throw.
    const std::string local = rootName.substr(3);
    bool first = true;
    for (Segment& segment : segments) {
        bool end = false;
        if (!segment.markup || tagName(segment.text, end) != local) {
            continue;
        }
        // The tag is renamed first, because addAttributes finds its place by the length of the new
        // name.
        rename(segment.text, local, end, rootName);
        if (first && !end) {
            addAttributes(segment.text, rootName, attributes);
            first = false;
        }
    }
    return join(segments);
}

std::string WsRequestWriter::rewriteExport(const std::string& text, const std::string& attributes) {
    static const std::string kRoot = "ExportPaperPresetRequest";
    static const std::string kPaperId = "PaperId";
    std::vector<Segment> segments = cleanSecondGeneration(text);
    for (Segment& segment : segments) {
        bool end = false;
        // The name is a copy and stays valid while the tag is changed. It is compared whole, so a
        // longer name that merely begins with PaperId is left alone.
        const std::string name = segment.markup ? tagName(segment.text, end) : std::string();
        if (name == kRoot) {
            rename(segment.text, name, end, "tlws:" + kRoot);
            if (!end) {
                addAttributes(segment.text, "tlws:" + kRoot, attributes);
            }
        } else if (name == kPaperId) {
            rename(segment.text, name, end, "tlws:" + kPaperId);
        }
    }
    return join(segments);
}
