// The media-system reader on a second-generation document (6 drawers with 2
// rolls each, 3 output devices with 3 outbins each, 2 cutting devices with 2
// cutter modules each): an unchanged read, which parses and compares without
// writing, and a changed read (every roll's remaining length and status
// alternate between two documents) with the log silenced and with the log at
// threshold 0 and a sink that drops each line; next to the binding's parse
// alone and a bare libxml2 parse of the same bytes.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>
#include <utility>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/SoapBindings.h"
#include "printer/core/CoreLog.h"
#include "printer/root/Printer.h"
#include "soap20H.h"

namespace {

// For example, ("Width", "914", "mm") gives <Width><Value>914</Value><Unit>mm</Unit></Width>. The
// arguments are inserted without escaping, so they must be plain text.
std::string dimension(const char* name, const char* value, const char* unit) {
    return std::string("<") + name + "><Value>" + value + "</Value><Unit>" + unit + "</Unit></" + name + ">";
}

// Two passages here are search keys elsewhere: document() replaces the IdForUI element, and
// changedDocument() looks for the 45 m length and for the status followed by "Ok". Changing this
// text means changing those searches as well.
std::string rollEntry(int index) {
    return "<Roll><IdForPrinting>R" + std::to_string(index) + "</IdForPrinting><IdForUI>Roll" +
           std::to_string(index) + "</IdForUI><Status><StatusFlag>ready</StatusFlag></Status>" +
           "<UserReportedStatus>Ok</UserReportedStatus><InstallationType>BuiltIn</InstallationType>" +
           "<Attributes><WidthLimits>" + dimension("Min", "279", "mm") + dimension("Max", "1118", "mm") +
           "</WidthLimits><Margins>" + dimension("Top", "5", "mm") + dimension("Bottom", "5", "mm") +
           dimension("Left", "3", "mm") + dimension("Right", "3", "mm") + "</Margins></Attributes>" +
           "<CompatibleOutputTypes><OutputType>bin</OutputType><OutputType>stacker</OutputType>" +
           "</CompatibleOutputTypes><LoadedMediaCollection><LoadedMedia>" + dimension("Width", "914", "mm") +
           dimension("RemainingLength", "45", "m") + "<MediaTypeID>Bond</MediaTypeID>" +
           dimension("Thickness", "100", "micron") + "</LoadedMedia></LoadedMediaCollection></Roll>";
}

// Input ids 1..12 spread over six drawers, two each.
std::string document() {
    // Indexed by d * 2 + r, so the table needs exactly 12 entries: drawer 0 takes Default and
    // Roll, drawer 5 takes Tray2 and Rigid. Each roll thus has an id of its own.
    const char* const ids[] = {"Default", "Roll",  "Roll1",       "Roll2", "Roll3", "Roll4",
                               "Roll5",   "Roll6", "ManualSheet", "Tray1", "Tray2", "Rigid"};
    std::string drawers;
    for (int d = 0; d < 6; ++d) {
        std::string devices;
        for (int r = 0; r < 2; ++r) {
            std::string entry = rollEntry(d * 2 + r);
            // The tags are part of the search so that only this element matches. Entry 3, for
            // instance, changes from Roll3 to ids[3], which is Roll2, while its IdForPrinting
            // stays R3. The text must match what rollEntry writes, since replace throws
            // std::out_of_range when find returns npos.
            const std::string from = "<IdForUI>Roll" + std::to_string(d * 2 + r) + "</IdForUI>";
            entry.replace(entry.find(from), from.size(),
                          std::string("<IdForUI>") + ids[d * 2 + r] + "</IdForUI>");
            devices += entry;
        }
        drawers += "<Drawer><Id>" + std::to_string(d) + "</Id><Position>" + std::to_string(d) +
                   "</Position><Name>D</Name><Status><StatusFlag>installed</StatusFlag></Status>"
                   "<InputDeviceCollection>" +
                   devices + "</InputDeviceCollection></Drawer>";
    }
    // Each pair is the element's name and its IdForUI. They differ for the last one: a TakeUpReel
    // element carries the id TUR.
    const char* const outputs[][2] = {{"Stacker", "Stacker"}, {"Basket", "Basket"}, {"TakeUpReel", "TUR"}};
    const char* const bins[] = {"Bin1", "Bin2", "Bin3"};
    std::string outputDevices;
    for (const auto& output : outputs) {
        std::string outbins;
        for (const char* bin : bins) {
            // The three bin ids repeat under each output device. The ready status here is followed
            // by WorkingParameters, not by "Ok", so changedDocument() leaves the outbins as they
            // are.
            outbins +=
                std::string("<OutBin><IdForPrinting>") + bin + "</IdForPrinting><IdForUI>" + bin +
                "</IdForUI><Status><StatusFlag>ready</StatusFlag></Status><WorkingParameters>"
                "<PaperWidthLimits>" +
                dimension("Min", "210", "mm") + dimension("Max", "914", "mm") +
                "</PaperWidthLimits><CapacityInSheets>50</CapacityInSheets></WorkingParameters>"
                "<RestrictedCompatibleMediaCollection><MediaTypeID>Bond</MediaTypeID><MediaTypeID>Film</"
                "MediaTypeID></RestrictedCompatibleMediaCollection></OutBin>";
        }
        outputDevices +=
            std::string("<") + output[0] + "><IdForPrinting>O</IdForPrinting><IdForUI>" + output[1] +
            "</IdForUI><Status><StatusFlag>ready</StatusFlag></Status><UserReportedStatus>Ready</"
            "UserReportedStatus><UserReportedSeverity>Informative</UserReportedSeverity>"
            "<Identification><Manufacturer>M</Manufacturer><Model>X</Model></Identification><OutBins>" +
            outbins + "</OutBins></" + output[0] + ">";
    }
    std::string cuttingDevices;
    // BM_MediaSystemUnchangedRead looks up VerticalCutter0, the last cutting device, to confirm
    // that the document was read, so this id must stay in step with it.
    for (const char* cutter : {"HorizontalCutter0", "VerticalCutter0"}) {
        std::string modules;
        for (const char* module : {"CutterModule0", "CutterModule1"}) {
            modules += std::string("<CutterModule><Id>") + module +
                       "</Id><State>ok</State><Status><StatusFlag>ok</StatusFlag></Status>"
                       "<UserReportedStatus>Ready</UserReportedStatus><UserReportedSeverity>Informative"
                       "</UserReportedSeverity></CutterModule>";
        }
        cuttingDevices +=
            std::string("<CuttingDevice><Id>") + cutter +
            "</Id><Type>x-axis</Type><State>ok</State><Status><StatusFlag>ok</StatusFlag></Status>"
            "<UserReportedStatus>Ready</UserReportedStatus><UserReportedSeverity>Informative"
            "</UserReportedSeverity><CutterModuleCollection>" +
            modules + "</CutterModuleCollection><PhysicalLimits>" +
            dimension("MinimumLeftWasteWidth", "5", "mm") + dimension("MinimumRightWasteWidth", "5", "mm") +
            dimension("MinimumPageWidth", "100", "mm") + "</PhysicalLimits></CuttingDevice>";
    }
    return "<MediaSystem "
           "xmlns='urn:zvtlhost:qmows:v2'><Settings><CutterEnabled>true</CutterEnabled></Settings>"
           "<GlobalStatus><StatusFlag>ready</StatusFlag></GlobalStatus><DrawerCollection>" +
           drawers + "</DrawerCollection><OutputDeviceCollection>" + outputDevices +
           "</OutputDeviceCollection><CuttingDeviceCollection>" + cuttingDevices +
           "</CuttingDeviceCollection></MediaSystem>";
}

// The document with every roll's remaining length and status changed.
std::string changedDocument() {
    std::string text = document();
    // Both keys are found once in each of the 12 rolls and nowhere else: other lengths are in mm
    // or micron, and the output devices report "Ready" where the rolls report "Ok". The second
    // edit adds a flag and keeps the ready one.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"<Value>45</Value><Unit>m</Unit>", "<Value>44</Value><Unit>m</Unit>"},
        {"<Status><StatusFlag>ready</StatusFlag></Status><UserReportedStatus>Ok<",
         "<Status><StatusFlag>ready</StatusFlag><StatusFlag>printing</StatusFlag></"
         "Status><UserReportedStatus>Ok<"},
    };
    for (const auto& edit : edits) {
        // The search resumes behind the inserted text, so each place is edited once. A key that is
        // not found changes nothing and raises no error.
        for (size_t at = text.find(edit.first); at != std::string::npos;
             at = text.find(edit.first, at + edit.second.size())) {
            text.replace(at, edit.first.size(), edit.second);
        }
    }
    return text;
}

void dropLine(int, const char*) {}

// The constructor's body runs after the members are built, the destructor's before they are
// destroyed. So the destructor also removes a sink set by a benchmark before the printer and the
// retrieval are torn down.
struct Rig {
    Rig() { CoreLogSink::set(nullptr, kLogError + 1); }
    ~Rig() { CoreLogSink::set(nullptr, kLogError + 1); }
    // The returned tree lives in the session's tree context, so callers finish with it and then
    // call cleanTreeContext. The result may be null, which BM_MediaSystemParseOnly tests for.
    void* parse() {
        int type = 0;
        return SoapBindings::readRoot(retrieval.session().getTreeContext(), 2, text.data(), text.size(),
                                      type);
    }
    const std::string text = document();
    // The printer keeps to the retrieval's address and getters, so the retrieval has to be
    // declared above it: members are built in this order and destroyed in reverse.
    WebServiceHost::qmowsRetrieval retrieval{"127.0.0.1", 2000000, 8080, false};
    Tolvane::Printer printer{"127.0.0.1", &retrieval, retrieval.getGetters()};
};

void BM_MediaSystemParseOnly(benchmark::State& state) {
    Rig rig;
    // One trial parse before the loop keeps a rejected document from being timed as a very quick
    // parse.
    if (rig.parse() == nullptr) {
        state.SkipWithError("the document does not parse");
        return;
    }
    rig.retrieval.session().cleanTreeContext();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.parse());
        // Clearing the tree stays inside the timed loop, so each figure includes the release as
        // well as the parse.
        rig.retrieval.session().cleanTreeContext();
    }
}
BENCHMARK(BM_MediaSystemParseOnly);

void BM_MediaSystemUnchangedRead(benchmark::State& state) {
    Rig rig;
    // This first read fills the empty printer outside the timing. Every read in the loop then
    // meets values equal to its own, which is what makes it an unchanged read.
    rig.retrieval.updateMediaSystem_20(static_cast<soap20::qmows2ns__MediaSystem*>(rig.parse()));
    rig.retrieval.session().cleanTreeContext();
    if (rig.printer.getCuttingDevice({true, IMediaSystemStatus::VerticalCutter0}) == nullptr) {
        state.SkipWithError("the document's cutting devices were not read");
        return;
    }
    for (auto _ : state) {
        auto* root = static_cast<soap20::qmows2ns__MediaSystem*>(rig.parse());
        benchmark::DoNotOptimize(rig.retrieval.updateMediaSystem_20(root));
        rig.retrieval.session().cleanTreeContext();
    }
}
BENCHMARK(BM_MediaSystemUnchangedRead);

enum LogMode { Silenced, DroppingSink };

// Each iteration reads the other document, so every roll changes each time.
void BM_MediaSystemChangedRead(benchmark::State& state, LogMode mode) {
    Rig rig;
    const std::string texts[2] = {document(), changedDocument()};
    if (texts[0] == texts[1]) {
        state.SkipWithError("the changed document is the same");
        return;
    }
    // The order matters: root points into the tree context, so the update runs before the context
    // is cleared, and its result is kept as a plain int that outlives the tree.
    auto read = [&rig](const std::string& text) {
        int type = 0;
        auto* root = static_cast<soap20::qmows2ns__MediaSystem*>(SoapBindings::readRoot(
            rig.retrieval.session().getTreeContext(), 2, text.data(), text.size(), type));
        const int result = rig.retrieval.updateMediaSystem_20(root);
        rig.retrieval.session().cleanTreeContext();
        return result;
    };
    // Two untimed reads fill the printer and apply the change once. It then holds texts[1], so the
    // loop, starting at next = 0, meets a difference in its first iteration already.
    read(texts[0]);
    read(texts[1]);
    // Set only after the Rig, whose constructor silences the log, and after the two warm-up reads,
    // whose lines would otherwise reach the sink.
    if (mode == DroppingSink) {
        CoreLogSink::set(&dropLine, 0);
    }
    // The count is taken after the warm-up, so the difference covers the loop alone: 600 more
    // records over 100 iterations would report 6 per read.
    const size_t recordsBefore = coreLogRecordsMade();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(texts[next]));
        // Flips between 0 and 1, so no two reads in a row use the same text.
        next ^= 1;
    }
    state.counters["records_per_read"] =
        static_cast<double>(coreLogRecordsMade() - recordsBefore) / static_cast<double>(state.iterations());
    // The size of texts[0] is counted for every read, the same base as in
    // BM_MediaSystemLibxml2Parse, so the two rates can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texts[0].size()));
}
BENCHMARK_CAPTURE(BM_MediaSystemChangedRead, Silenced, Silenced);
BENCHMARK_CAPTURE(BM_MediaSystemChangedRead, DroppingSink, DroppingSink);

// A bare libxml2 parse of the same two documents, in turn.
void BM_MediaSystemLibxml2Parse(benchmark::State& state) {
    const std::string texts[2] = {document(), changedDocument()};
    size_t next = 0;
    for (auto _ : state) {
        const std::string& text = texts[next];
        // XML_PARSE_NONET forbids network access while parsing, and "media.xml" merely names the
        // document; no such file is opened. The result is null if the text is not well-formed, and
        // otherwise belongs to the caller.
        xmlDocPtr doc =
            xmlReadMemory(text.data(), static_cast<int>(text.size()), "media.xml", nullptr, XML_PARSE_NONET);
        if (doc == nullptr) {
            state.SkipWithError("libxml2 did not parse the document");
            break;
        }
        benchmark::DoNotOptimize(doc);
        // Freed within the timing, as the reader's benchmarks clear their trees, and in each
        // iteration, so documents do not pile up.
        xmlFreeDoc(doc);
        next ^= 1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texts[0].size()));
}
BENCHMARK(BM_MediaSystemLibxml2Parse);

}  // namespace
