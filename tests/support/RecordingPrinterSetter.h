// The chooser's model linker for tests: journals which scripted back-end the
// model is handed to ("setUpdater:<name>") and, when a printer is given,
// hands the printer over to it as the client layer's root would.
#ifndef ZVTL_TESTS_SUPPORT_RECORDINGPRINTERSETTER_H
#define ZVTL_TESTS_SUPPORT_RECORDINGPRINTERSETTER_H

#include "printer/root/PrinterSetter.h"
#include "support/ScriptedBackEnd.h"

class RecordingPrinterSetter final : public Tolvane::PrinterSetter {
public:
    explicit RecordingPrinterSetter(Journal& journal, Tolvane::PrinterSetter* printer = nullptr)
        : journal_(journal), printer_(printer) {}

    void setUpdater(Tolvane::IPrinterUpdater* updater, const Tolvane::PrinterGetters& getters) override {
        auto* backEnd = dynamic_cast<ScriptedBackEnd*>(updater);
        journal_.add("setUpdater:" + (backEnd != nullptr ? backEnd->name() : std::string("?")));
        if (printer_ != nullptr) {
            printer_->setUpdater(updater, getters);
        }
    }

private:
    Journal& journal_;
    Tolvane::PrinterSetter* printer_;
};

#endif
