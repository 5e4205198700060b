// The inner snapshot of a client snapshot (the supply in an ink slot, the
// combined supply of a slot group, the medium in an input device): one
// client object over the core's inner snapshot, and the one core reference
// the client snapshot holds on it from its construction to its
// destruction.
//
//   HeldInnerSnapshot<Outer, Inner, Client> supply_{core, &Outer::getSupply, &Outer::deleteSupply, owner};
//   Client* s = supply_.get(core);     // one more reference, the same object every time
//   bool gone = supply_.give(core, s); // gives that reference back; s stays
//
// give only returns the core's answer: the client object stays with its
// snapshot, so it is never freed while the snapshot holds it. The
// destructor gives the held reference back to the core snapshot it came
// from, also when the core has replaced that inner snapshot since.
//
// Threads: as the client snapshot; the client object's core pointer is
// atomic (VrelSnapshot).
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_HELDINNERSNAPSHOT_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_HELDINNERSNAPSHOT_H

#include <memory>
#include <utility>

namespace Tolvane {

// Client: a VrelSnapshot over Inner, made from (args..., Inner*).
template <class Outer, class Inner, class Client>
class HeldInnerSnapshot {
public:
    using Acquire = Inner* (Outer::*)();
    using Release = bool (Outer::*)(Inner*);

    // outer: the client snapshot's core snapshot, which outlives this.
    template <class... Args>
    HeldInnerSnapshot(Outer* outer, Acquire acquire, Release release, Args&&... clientArgs)
        : acquire_(acquire),
          release_(release),
          outer_(outer),
          held_(outer != nullptr ? (outer->*acquire)() : nullptr) {
        if (held_ != nullptr) {
            client_.reset(new Client(std::forward<Args>(clientArgs)..., held_));
        }
    }
    ~HeldInnerSnapshot() {
        if (held_ != nullptr) {
            (outer_->*release_)(held_);
        }
    }
    HeldInnerSnapshot(const HeldInnerSnapshot&) = delete;
    HeldInnerSnapshot& operator=(const HeldInnerSnapshot&) = delete;

    // Null without an inner snapshot.
    Client* get(Outer* outer) {
        if (outer == nullptr || client_ == nullptr) {
            return nullptr;
        }
        Inner* current = (outer->*acquire_)();
        if (current == nullptr) {
            return nullptr;
        }
        client_->pointAt(current);
        return client_.get();
    }

    bool give(Outer* outer, Client* client) {
        if (outer == nullptr || client == nullptr) {
            return false;
        }
        return (outer->*release_)(client->coreSnapshot());
    }

private:
    const Acquire acquire_;
    const Release release_;
    Outer* const outer_;
    Inner* const held_;  // one reference, given back by the destructor
    std::unique_ptr<Client> client_;
};

}  // namespace Tolvane

#endif
