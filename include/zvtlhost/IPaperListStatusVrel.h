// The paper list of a connected printer: the papers it knows, read from the
// printer on every call, the import of a paper-preset file and the export
// of one paper's preset.
//
//   struct ExportWatcher : IPaperListStatusVrel::IExportResultSubscriber {
//       void onExportResult(const std::string& preset, IPaperListStatusVrel::ExportResult) override {
//           std::printf("%s\n", preset.c_str());
//       }
//   };
//   static ExportWatcher mySubscriber;              // alive until its result arrives
//   std::vector<IPaperListStatusVrel::IPaper*> papers;
//   handle.paperList->getPaperList(papers);
//   if (!papers.empty()) papers[0]->exportPaperPreset(&mySubscriber);   // result later, once
//   for (auto* p : papers) delete p;
//
// Ownership: each getPaperList makes new paper objects that belong to the
// caller, who destroys them. A paper may be destroyed while its export is
// pending: the result still reaches the subscriber given last, which the
// caller keeps alive until its result arrives.
// Threads: the reads and the import run on the calling thread and wait for
// the printer; an export result arrives on the export's worker thread, or at
// once on the calling thread when another export of the printer is running.
// A C++ interface: clients build with the same compiler and standard library
// as the library.
#ifndef ZVTLHOST_IPAPERLISTSTATUSVREL_H
#define ZVTLHOST_IPAPERLISTSTATUSVREL_H

#include <cstdint>
#include <string>
#include <vector>

class IPaperListStatusVrel {
public:
    // The printer's import status, 0 to 4; 2 and 3 mean an import in progress.
    using ImportStatus = int32_t;
    // 1 another export of the printer is running, 2 the printer did not
    // deliver it, 4 the preset was empty, 5 the printer's answer was
    // unusable, 6 done (the text is the preset), 7 the printer refused.
    using ExportResult = int32_t;

    class IExportResultSubscriber {
    public:
        virtual void onExportResult(const std::string& preset, ExportResult result) = 0;
        virtual ~IExportResultSubscriber() = default;
    };

    class IPaper {
    public:
        virtual ~IPaper() = default;
        virtual std::string getName() = 0;
        virtual std::string getDonor() = 0;
        // Starts the export; false when it could not start. Called again
        // before the result, the earlier export reports to this subscriber.
        virtual bool exportPaperPreset(IExportResultSubscriber* subscriber) = 0;
    };

    virtual ~IPaperListStatusVrel() = default;
    // Replaces the list's pointers (without destroying them) with new papers.
    virtual void getPaperList(std::vector<IPaper*>& papers) = 0;
    // False when the printer refused or did not answer; status is then left
    // as it was.
    virtual bool importPaperPreset(const char* presetPath, ImportStatus& status) = 0;
    virtual bool checkImportStatus(ImportStatus& status) = 0;
};

#endif
