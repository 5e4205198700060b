// Cost of one notification to N subscribers: one copy of the list, one
// reference update, N calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotHolder.h"

namespace {

// Times SnapshotHolder::notify for 1, 10 and 1000 subscribers. The holder passes a snapshot
// through the subscription list to notifyOne, which calls onChange, and each subscriber releases
// its reference to the same holder.
struct Snapshot : Tolvane::SnapshotRefCount {
    virtual ~Snapshot() = default;
    int value = 0;
};

struct Subscriber {
    Tolvane::SnapshotHolder<Snapshot>* holder = nullptr;
    void onChange(Snapshot* s) {
        benchmark::DoNotOptimize(s->value);
        holder->release(s);
    }
};

class Subscribers : public Tolvane::GenericSubscriptionSystem<Subscriber, Snapshot> {
    void notifyOne(Subscriber* s, Snapshot* snapshot) override { s->onChange(snapshot); }
};

void BM_NotifyAll(benchmark::State& state) {
    Tolvane::SnapshotHolder<Snapshot> holder(Tolvane::SnapshotHolderTexts{"references left: ", ""});
    Subscribers subscribers;
    // Sized once and not resized afterwards, because subscribe is given the addresses of the
    // elements.
    std::vector<Subscriber> clients(static_cast<size_t>(state.range(0)));
    for (Subscriber& client : clients) {
        client.holder = &holder;
        subscribers.subscribe(&client);
    }
    for (auto _ : state) {
        holder.notify(subscribers);
    }
    // Counts single deliveries: 100 iterations with 10 subscribers make 1000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NotifyAll)->Arg(1)->Arg(10)->Arg(1000);

}  // namespace
