// A forward-only XML reader over a block of untrusted bytes (a datagram of
// the network), on libxml2's text reader. It never loads anything from the
// network, refuses a document type declaration as it refuses broken XML (the
// read ends there), and drops every parser error instead of printing it.
//
//   iolib::core::xmlreader reader;
//   if (reader.create(bytes, length))
//       while (int type = reader.read_node()) { ... reader.local_name() ... }
//
// Threads: one thread per reader; made and destroyed within one read.
#ifndef ZVTL_IOLIB_XMLREADER_H
#define ZVTL_IOLIB_XMLREADER_H

#include <cstdint>
#include <string>

namespace iolib {
namespace core {

class xmlreader {
public:
    // Node types as libxml2 numbers them.
    static constexpr int element = 1;
    static constexpr int text = 3;
    static constexpr int cdata = 4;
    static constexpr int document_type = 10;
    static constexpr int end_element = 15;

    xmlreader() = default;
    xmlreader(const xmlreader&) = delete;
    xmlreader& operator=(const xmlreader&) = delete;
    ~xmlreader();

    // The bytes are not copied and must outlive the reader.
    bool create(const char* data, uint32_t length);
    // The next node's type; 0 at the end, after an error or at a document
    // type declaration, and from then on.
    int read_node();
    // The current node's texts, empty when it has none.
    const char* local_name() const;
    const char* namespace_uri() const;
    void take_value(std::string& out) const;

private:
    void* reader_ = nullptr;  // xmlTextReaderPtr
    bool ended_ = false;
};

}  // namespace core
}  // namespace iolib

#endif
