// The back-end's write access to the paper-list version.
//
// Threads: the printer's updater thread.
#ifndef ZVTL_PRINTER_IPAPERLISTSETTER_H
#define ZVTL_PRINTER_IPAPERLISTSETTER_H

#include <string>

namespace Tolvane {

class IPaperListSetter {
public:
    // Stores the version; nothing else.
    virtual void setPaperListVersion(const std::string& version) = 0;
    // Calls every subscriber with the stored version, changed or not.
    virtual void notifySubscribers() = 0;

protected:
    ~IPaperListSetter() = default;
};

}  // namespace Tolvane

#endif
