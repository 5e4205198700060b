// Reads of long element lists, each into a fresh model: a second-generation
// ink tree of one group with 100, 1k and 10k slots (the most one read takes,
// ListCap::kMaxElements; parse and read), and a REST supply list of 1k and
// 10k ink cartridges whose private list comes in reverse order, next to the
// 1k list in order. Every slot is looked up by id
// as it is read, so the time per slot stays flat when the look-ups do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/SoapBindings.h"
#include "WsNamespaceUris.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
#include "printer/root/Printer.h"
#include "rlx/RlxInkRetrieval.h"
#include "soap20H.h"
#include "tests/support/RecordingPrinterUpdater.h"

namespace {

// Both ends set the same state, no sink and a threshold above kLogError, so the log stays quiet
// afterwards too. Declared first in a benchmark, it is destroyed last and outlasts the models'
// teardown.
struct SilentLog {
    SilentLog() { CoreLogSink::set(nullptr, kLogError + 1); }
    ~SilentLog() { CoreLogSink::set(nullptr, kLogError + 1); }
};

// One group with id 1 holds every slot, and the ids run from 1 to slots without gaps or repeats,
// so the number of slots read can be compared with the argument.
std::string inkTree(int64_t slots) {
    std::string text = "<InkSystem xmlns=\"" + std::string(WsNamespaceUris::kQmows2) +
                       "\"><InkSlotGroupCollection><InkSlotGroup><SlotGroupId>1</SlotGroupId>"
                       "<Color>cyan</Color><InkSlotCollection>";
    for (int64_t id = 1; id <= slots; ++id) {
        const std::string number = std::to_string(id);
        text += "<InkSlot><SlotId>" + number + "</SlotId><SlotTubeId>" + number +
                "</SlotTubeId><SlotGroupId>1</SlotGroupId><isPresent>false</isPresent></InkSlot>";
    }
    return text + "</InkSlotCollection></InkSlotGroup></InkSlotGroupCollection></InkSystem>";
}

void BM_InkTreeFirstRead(benchmark::State& state) {
    SilentLog silent;
    const std::string text = inkTree(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The printer is given a raw pointer to the retrieval and takes its getters, so the
        // retrieval is made first and must be destroyed last. Declaration order ensures that on
        // the early break as well.
        auto retrieval = std::make_unique<WebServiceHost::qmowsRetrieval>("127.0.0.1", 2000000, 8080, false);
        auto printer =
            std::make_unique<Tolvane::Printer>("127.0.0.1", retrieval.get(), retrieval->getGetters());
        state.ResumeTiming();
        int type = 0;
        // The parsed tree belongs to the session's tree context: root may be used only until
        // cleanTreeContext, so the update has to come before it.
        void* root =
            SoapBindings::readRoot(retrieval->session().getTreeContext(), 2, text.data(), text.size(), type);
        benchmark::DoNotOptimize(retrieval->updateInkSystem_20(root));
        state.PauseTiming();
        std::vector<Tolvane::SlotImpl*> slots;
        printer->getSlots(slots);
        // A read that stopped early would look fast, so the slot count is checked, with the clock
        // paused, before the result counts.
        if (static_cast<int64_t>(slots.size()) != state.range(0)) {
            state.SkipWithError("the tree's slots were not all read");
            break;
        }
        retrieval->session().cleanTreeContext();
        printer.reset();
        retrieval.reset();
        state.ResumeTiming();
    }
    // The rate is slots times iterations over time, and kInvert turns it round into seconds per
    // slot: 1,000 slots read in 2 ms give 2 microseconds.
    state.counters["time_per_slot"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InkTreeFirstRead)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(static_cast<int64_t>(Tolvane::ListCap::kMaxElements))
    ->Unit(benchmark::kMillisecond);

// Builds either half of the supply data. The slot number is what the public and the private entry
// of one cartridge have in common.
std::string supplies(int64_t count, bool reversed, bool isPrivate) {
    std::string text = "[";
    for (int64_t i = 0; i < count; ++i) {
        // With a count of 1000, i = 0 gives slot 1000 when reversed and slot 1 otherwise; i = 999
        // gives 1 and 1000. Both orders hold the same slots.
        const int64_t slot = reversed ? count - i : i + 1;
        const std::string number = std::to_string(slot);
        text += i > 0 ? "," : "";
        text += isPrivate ? "{\"slot\":" + number + ",\"percentLifeDisplay\":50,\"serialNumber\":\"S" +
                                number + "\"}"
                          : "{\"supplyType\":\"inkCartridge\",\"slot\":" + number +
                                ",\"slotGroupId\":0,\"supplyColorCode\":\"c\"}";
    }
    return text + "]";
}

// state.range(1): the private list in reverse order.
void BM_RestSuppliesFirstRead(benchmark::State& state) {
    SilentLog silent;
    const bool reversed = state.range(1) != 0;
    rapidjson::Document publicList;
    // The public list is in order in every case, so only the private one varies: reversed, public
    // slot 1 has its partner at the very end. Parsing happens once, outside the timed loop.
    publicList.Parse(supplies(state.range(0), false, false).c_str());
    rapidjson::Document privateList;
    privateList.Parse(supplies(state.range(0), reversed, true).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        // The updater is declared before the printer that points to it, so it is still there when
        // the printer goes.
        RecordingPrinterUpdater<> updater;
        auto printer = std::make_unique<Tolvane::Printer>("P", &updater, Tolvane::PrinterGetters{});
        Tolvane::RlxInkRetrieval inks("P");
        inks.setSlotGroupSetter(printer.get());
        inks.setSlotSetter(printer.get());
        state.ResumeTiming();
        if (!inks.buildInkSlotsAndInkGroups(publicList, privateList)) {
            state.SkipWithError("the supply lists were not matched");
            break;
        }
        state.PauseTiming();
        printer.reset();
        state.ResumeTiming();
    }
    state.counters["time_per_slot"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The first two cases differ only in order, the last two only in length, so each effect can be
// read off by itself.
BENCHMARK(BM_RestSuppliesFirstRead)
    ->ArgNames({"entries", "reversed"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({static_cast<int64_t>(Tolvane::ListCap::kMaxElements), 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
