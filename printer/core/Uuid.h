// A UUID as the job model sees it: its text, emptiness, comparison and a copy.
// Jobs are identified and looked up by it.
#ifndef ZVTL_PRINTER_UUID_H
#define ZVTL_PRINTER_UUID_H

#include <string>

namespace Tolvane {

class Uuid {
public:
    virtual std::string toString() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool operator!=(const Uuid& other) const = 0;
    virtual bool operator==(const Uuid& other) const = 0;
    // A new copy; the caller owns it.
    virtual Uuid* clone() const = 0;
    virtual ~Uuid() = default;
};

}  // namespace Tolvane

#endif
