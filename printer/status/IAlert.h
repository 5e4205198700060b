// One printer alert: its identity (full name, the name and area taken from
// it, the cardinal pattern name, the printer's id) and its state snapshot,
// with subscribers told when the back-end writes the state.
//
// Threads: the identity never changes after construction; the snapshot is
// read on client threads and written on the updater thread.
#ifndef ZVTL_PRINTER_IALERT_H
#define ZVTL_PRINTER_IALERT_H

#include <cstdint>
#include <list>
#include <string>

#include "printer/status/IAlertSnapshot.h"

namespace Tolvane {

class IAlert {
public:
    class IStatusSubscriber {
    public:
        virtual ~IStatusSubscriber() = default;
        // The snapshot carries one reference for the subscriber, given back
        // with deleteSnapshot.
        virtual void onStatusChange(IAlertSnapshot* snapshot) = 0;
    };

    virtual ~IAlert() = default;
    // The full name after its last '/' (all of it without one).
    virtual std::string getName() const = 0;
    // The full name up to and including its last '/' (empty without one).
    virtual std::string getArea() const = 0;
    virtual std::string getFullName() const = 0;
    // The full name's pattern, "%s" standing for each varying part.
    virtual std::string getCardinalName() const = 0;
    virtual int64_t getId() const = 0;
    virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
    virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
    virtual IAlertSnapshot* getSnapshot() = 0;
    virtual bool deleteSnapshot(IAlertSnapshot* snapshot) = 0;
};

// Alerts in the order their holder keeps them; the pointers are not owned.
using AlertList = std::list<IAlert*>;

}  // namespace Tolvane

#endif
