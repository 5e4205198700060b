// Brackets one polling pass of the back-end, so that the abridged printer
// notifies its subscribers once per pass.
#ifndef ZVTL_LEGACY_IUPDATEREVENTSSETTER_H
#define ZVTL_LEGACY_IUPDATEREVENTSSETTER_H

namespace Tolvane {

class IUpdaterEventsSetter {
public:
    virtual void beginUpdate() = 0;
    // Notifies the subscribers when the pass changed something.
    virtual void endUpdate() = 0;

protected:
    ~IUpdaterEventsSetter() = default;
};

}  // namespace Tolvane

#endif
