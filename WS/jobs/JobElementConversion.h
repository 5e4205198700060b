// Writes the print-job elements of a web-service job document (both schema
// generations) into the job model: a print job's priority, page count, its
// four records and its pages, and each page's four records. An absent element
// leaves its field alone; an enumerated text outside its schema list gives
// the fallback of its conversion. A job's or page's record that is not of the
// print kind is asserted and left alone; the other records are still written.
//
// All changes one element makes are made inside one job lock, so they reach
// the job's subscribers together when it is released.
//
// Threads: the thread that applies the job document (the updater thread's
// walk, or a client thread reading a queue), with the job model's lock held
// by the queue around the document. Every lock taken here is that same
// recursive mutex of the printer's BaseVersioning (job, page and record
// locks). The schema context is only used for text look-ups, whose error it
// keeps; it must be one that no other thread uses meanwhile, such as the
// session's job-request context that holds the document.
#ifndef ZVTL_WS_JOBELEMENTCONVERSION_H
#define ZVTL_WS_JOBELEMENTCONVERSION_H

#include <string>

#include "printer/jobs/JobPrintImpl.h"
#include "printer/jobs/PagePrint.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

class JobElementConversion {
public:
    // schema2: the context whose schema-2 binding turns enumeration texts
    // into codes (first-generation texts are looked up with it too);
    // printerName: the printer column of the conversions' assertion lines.
    JobElementConversion(struct soap* schema2, std::string printerName);

    // The job and its pages; pages are found by id among the job's pages
    // once the listed ids have been applied.
    void updateJob(Tolvane::JobPrintImpl& job, const soap20::qmows2ns__Job2DPrint& element) const;
    // jobsUri: the jobs URI the document came from, which the first
    // generation's conversions name in their assertion lines (empty: the
    // printer name).
    void updateJob(Tolvane::JobPrintImpl& job, const soap10::qmowsns24__Job2DPrint& element,
                   const std::string& jobsUri = std::string()) const;

    // One page under its own lock; its unlock reports the changes to its job.
    void updatePage(Tolvane::PagePrint& page, const soap20::qmows2ns__Page2DPrint& element) const;
    void updatePage(Tolvane::PagePrint& page, const soap10::qmowsns24__Page2DPrint& element,
                    const std::string& jobsUri = std::string()) const;

private:
    struct soap* schema2_;
    std::string printerName_;
};

}  // namespace WebServiceHost

#endif
