// The client layer's create path for tests of polling: a printer model, a
// real updater thread and a real chooser over two scripted back-ends ("ws"
// and "rest") that share one journal. The test configures the back-ends and
// the thread, then starts the thread; the chooser owns the back-ends and the
// thread, and ending and deleting it is the test's business.
#ifndef ZVTL_TESTS_SUPPORT_SCRIPTEDPRINTERRIG_H
#define ZVTL_TESTS_SUPPORT_SCRIPTEDPRINTERRIG_H

#include <memory>

#include "printer/root/Printer.h"
#include "support/RecordingPrinterSetter.h"
#include "support/ScriptedBackEnd.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"

struct ScriptedPrinterRig {
    Journal journal;
    ScriptedBackEnd* ws = new ScriptedBackEnd("ws", journal);
    ScriptedBackEnd* rest = new ScriptedBackEnd("rest", journal);
    std::unique_ptr<Tolvane::Printer> printer = std::make_unique<Tolvane::Printer>("P", ws, ws->getGetters());
    RecordingPrinterSetter linker{journal, printer.get()};
    Tolvane::UpdaterThread* thread = new Tolvane::UpdaterThread(nullptr, false, "P");
    Tolvane::TlwsRlxRetrievalManager* chooser =
        new Tolvane::TlwsRlxRetrievalManager(thread, ws, rest, &linker, nullptr);
};

#endif
