/*
 * Wraps libxml2's text reader so that a caller pulls nodes one at a time and asks for the current
 * node's name, namespace or value. create must succeed once before read_node gives anything, and
 * the text methods describe the node that read_node reached last. Once reading has ended for
 * whatever reason, ended_ keeps it ended.
 */
#include "iolib/xmlreader.h"

#include <libxml/xmlreader.h>

namespace iolib {
namespace core {

namespace {

xmlTextReaderPtr as_reader(void* reader) {
    return static_cast<xmlTextReaderPtr>(reader);
}

void drop_error(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}
void drop_structured_error(void*, xmlErrorPtr) {}

const char* text_or_empty(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

xmlreader::~xmlreader() {
    if (reader_ != nullptr) {
        xmlFreeTextReader(as_reader(reader_));
    }
}

bool xmlreader::create(const char* data, uint32_t length) {
    // A reader serves one block only, so a second successful create is impossible. The length must
    // fit the int that libxml2 takes.
    if (reader_ != nullptr || data == nullptr || length > static_cast<uint32_t>(INT32_MAX)) {
        return false;
    }
    xmlTextReaderPtr reader =
        xmlReaderForMemory(data, static_cast<int>(length), nullptr, nullptr, XML_PARSE_NONET);
    if (reader == nullptr) {
        return false;
    }
    xmlTextReaderSetErrorHandler(reader, &drop_error, nullptr);
    xmlTextReaderSetStructuredErrorHandler(reader, &drop_structured_error, nullptr);
    reader_ = reader;
    ended_ = false;
    return true;
}

int xmlreader::read_node() {
    if (reader_ == nullptr || ended_) {
        return 0;
    }
    // libxml2 returns 1 for a node, 0 at the end and -1 on an error; the last two are treated
    // alike.
    if (xmlTextReaderRead(as_reader(reader_)) != 1) {
        ended_ = true;
        return 0;
    }
    const int type = xmlTextReaderNodeType(as_reader(reader_));
    // Ending here means that nothing behind a document type declaration reaches the caller.
    if (type <= 0 || type == document_type) {
        ended_ = true;
        return 0;
    }
    return type;
}

const char* xmlreader::local_name() const {
    return reader_ != nullptr ? text_or_empty(xmlTextReaderConstLocalName(as_reader(reader_))) : "";
}

const char* xmlreader::namespace_uri() const {
    return reader_ != nullptr ? text_or_empty(xmlTextReaderConstNamespaceUri(as_reader(reader_))) : "";
}

// Copies the value, because libxml2 may free its own string at the next read.
void xmlreader::take_value(std::string& out) const {
    out = reader_ != nullptr ? text_or_empty(xmlTextReaderConstValue(as_reader(reader_))) : "";
}

}  // namespace core
}  // namespace iolib
