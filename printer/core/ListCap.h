// The most elements one read of a printer's document takes from one of its
// lists (ink slots, slot groups, printhead slots, each maintenance kind,
// drawers, papers, paper categories, alerts, the jobs of a queue, the REST
// supplies of a type), so that what one reply can make the model hold is
// bounded whatever the reply's tree. The cap is far above any real
// printer; a read that reaches past it keeps the first kMaxElements elements
// in document order, leaves the rest out and writes one warning.
//
//   ListCap slots("ink slots", printer);
//   for (const auto& slot : document.slots) {
//       if (!slots.admit()) break;
//       read(slot);
//   }
//
// Threads: one read's object, on the thread that reads.
#ifndef ZVTL_PRINTER_LISTCAP_H
#define ZVTL_PRINTER_LISTCAP_H

#include <cstddef>
#include <string>

namespace Tolvane {

class ListCap {
public:
    static constexpr size_t kMaxElements = 10000;

    // list names the list in the warning line; printer is the printer's column.
    ListCap(std::string list, std::string printer);

    // True for the first kMaxElements calls. The first call past them writes
    // the warning "Warning: <list>: more than 10000 elements, those past them
    // are left out." to the core log (its line, and the log's "(WARNING)"
    // echo); it and every later call answer false.
    bool admit();

private:
    std::string list_;
    std::string printer_;
    size_t admitted_ = 0;
    bool warned_ = false;
};

}  // namespace Tolvane

#endif
