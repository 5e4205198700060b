// An SNMP object identifier built from dotted numbers ("1.3.6.1.2.1.25"),
// without any MIB look-up. A text that is not dotted numbers (empty, a
// letter, an empty arc, a number above 2^32 - 1) gives the empty identifier.
//
// Threads: a value type; no shared state.
#ifndef ZVTL_LEGACY_OID_H
#define ZVTL_LEGACY_OID_H

#include <cstdint>
#include <string>
#include <vector>

namespace Snmp_pp {

class Oid {
public:
    Oid() = default;
    explicit Oid(const std::string& dotted);
    virtual ~Oid() = default;
    Oid(const Oid&) = default;
    Oid& operator=(const Oid&) = default;

    size_t len() const { return arcs_.size(); }
    bool empty() const { return arcs_.empty(); }
    const std::vector<uint32_t>& arcs() const { return arcs_; }
    // Dotted text; empty for the empty identifier.
    std::string get_printable() const;

    bool operator==(const Oid& other) const { return arcs_ == other.arcs_; }

protected:
    void parse(const std::string& dotted);

private:
    std::vector<uint32_t> arcs_;
};

}  // namespace Snmp_pp

#endif
