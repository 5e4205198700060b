// Every field a back-end sets on a job or on one of its pages, changed alone:
// the job gets a new version, a job subscriber one notification whose change
// record carries the new value (and only the part that changed), and the
// same value set again changes and notifies nothing.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/jobs/IJob2D.h"
#include "printer/jobs/Page.h"
#include "printer/jobs/records/IJob2DPrintAccounting.h"
#include "printer/jobs/records/IJob2DPrintSettings.h"
#include "printer/jobs/records/IJob2DPrintStatus.h"
#include "printer/jobs/records/IPage2DPrintAccounting.h"
#include "printer/jobs/records/IPage2DPrintSettings.h"
#include "printer/jobs/records/IPage2DPrintStatus.h"
#include "support/JobFixture.h"

namespace {

using namespace Tolvane;
using JobChangeRecord = IJob::IJobSubscriber::IJobChange;
using PageChangeRecord = IJob2D::IJob2DJobPagesSubscriber::IJob2DPagesChange;

// Keeps a copy of every change it is given.
class CopyingSubscriber : public IJob2D::IJob2DJobPagesSubscriber {
public:
    // Cloning gives records that this object owns, so the test thread can read them after the
    // callback without relying on those in the list.
    void onJobChange(uint64_t, const TLUuid&, const std::list<JobChangeRecord*>& changes) override {
        std::lock_guard<std::mutex> guard(mutex_);
        // Calls are counted apart from records because one call can carry several changes, and the
        // test wants exactly one of both.
        ++jobCalls_;
        for (const JobChangeRecord* change : changes) {
            jobChanges_.emplace_back(change->clone());
        }
    }
    void onPagesChange(uint64_t, const TLUuid&, const std::list<PageChangeRecord*>& changes) override {
        std::lock_guard<std::mutex> guard(mutex_);
        ++pageCalls_;
        for (const PageChangeRecord* change : changes) {
            pageChanges_.emplace_back(change->clone());
        }
    }

    int jobCalls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return jobCalls_;
    }
    int pageCalls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return pageCalls_;
    }
    // The only change delivered of each kind, or null.
    const JobChangeRecord* onlyJobChange() const {
        // The lock covers only the lookup. The pointer stays valid afterwards because the record
        // belongs to a unique_ptr that is never removed, even if the vector grows. Null stands for
        // no change as well as for more than one.
        std::lock_guard<std::mutex> guard(mutex_);
        return jobChanges_.size() == 1 ? jobChanges_[0].get() : nullptr;
    }
    const PageChangeRecord* onlyPageChange() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return pageChanges_.size() == 1 ? pageChanges_[0].get() : nullptr;
    }

private:
    mutable std::mutex mutex_;  // the worker writes, the test reads
    int jobCalls_ = 0;
    int pageCalls_ = 0;
    std::vector<std::unique_ptr<JobChangeRecord>> jobChanges_;
    std::vector<std::unique_ptr<PageChangeRecord>> pageChanges_;
};

// The values serve as indexes into the arrays in partName and pick, so the order here and there
// must stay the same. NoPart is 3 and selects the empty name or the null record.
enum Part { Settings, Status, Accounting, NoPart };

// The parts a change carries, by name.
template <class Change>
std::string partsOf(const Change& change) {
    // Names are appended for the parts present, so a change with settings and status gives
    // "settings status ". That equals no single name from partName, so a superfluous part fails
    // the comparison.
    std::string out;
    out += change.getSettings() != nullptr ? "settings " : "";
    out += change.getStatus() != nullptr ? "status " : "";
    out += change.getAccounting() != nullptr ? "accounting " : "";
    return out;
}
std::string partName(Part part) {
    // The trailing spaces are part of the names and must match those in partsOf.
    const char* names[] = {"settings ", "status ", "accounting ", ""};
    return names[part];
}
// The record of part among the three, or null.
JobRecord* pick(Part part, JobRecord* settings, JobRecord* status, JobRecord* accounting) {
    JobRecord* records[] = {settings, status, accounting, nullptr};
    return records[part];
}
// The part of a change or of a live job or page.
template <class Change>
const JobRecord* partOf(const Change& change, Part part) {
    return pick(part, change.getSettings(), change.getStatus(), change.getAccounting());
}
template <class Owner>
JobRecord* livePart(const Owner& owner, Part part) {
    // Gives the record itself and not a copy, so the caller has to hold the owner's lock and lock
    // the record before writing to it.
    return pick(part, owner.settings(), owner.status(), owner.accounting());
}

// A value that differs from a field's default.
std::string differentFrom(const std::string& d) {
    return d + "v7";
}
template <class E>
OptionalEnum<E> differentFrom(const OptionalEnum<E>& d) {
    // Differs from the default by its value, and is marked as set whatever the default was.
    return OptionalEnum<E>(true, d.value + 1);
}
uint64_t differentFrom(uint64_t d) {
    return d + 7;
}
uint32_t differentFrom(uint32_t d) {
    return d + 7;
}
int64_t differentFrom(int64_t d) {
    return d + 86400;
}
bool differentFrom(bool d) {
    // Needs its own overload, because adding a number would turn true into true again.
    return !d;
}
double differentFrom(double d) {
    return d + 0.5;
}
Length differentFrom(const Length& d) {
    // Keeps the resolution, so only the value makes the difference.
    return Length(d.unitsPerInch, d.value + 600.0);
}
ConflictMask differentFrom(const ConflictMask& d) {
    // Flips one bit, so the result differs whether or not the bit was set: 0 becomes 2, and 2
    // becomes 0.
    return ConflictMask(d.bits ^ 2u);
}
std::vector<MediaConsumption> differentFrom(const std::vector<MediaConsumption>& d) {
    // Appending to a copy makes the list longer, so it differs whatever the default contains.
    std::vector<MediaConsumption> out = d;
    out.push_back({"id1", "vendorA", 1.5, 2.25});
    return out;
}
std::vector<InkConsumption> differentFrom(const std::vector<InkConsumption>& d) {
    std::vector<InkConsumption> out = d;
    out.push_back({OptionalEnum<ITolvane::Color>(true, 9), Volume(1, 500000000)});
    return out;
}

// One field, how to set it and how to recognise it in the delivered change. The function carries
// may be empty for a value that change records do not contain; check then looks at the job's
// snapshot instead.
struct Row {
    std::string name;
    // Decides where the record is looked up, on page 0 or on the job, and whether a page
    // notification is expected as well.
    bool onPage;
    Part part;
    // One back-end update that sets the field to its new value.
    std::function<void(JobFixture&)> set;
    // The delivered change of the job or of the page carries the new value.
    std::function<bool(const JobChangeRecord&, const PageChangeRecord*)> carries;
};

// A row for the field of record kind Rec that get and put reach, whose
// default is initial.
template <class Rec, class T>
Row fieldRow(const std::string& name, bool onPage, Part part, T (*get)(const Rec&),
             void (*put)(Rec&, const T&), const T& initial) {
    // Computed once and copied into both functions. Calling set a second time therefore writes the
    // same value, which the last step of check depends on.
    const T value = differentFrom(initial);
    Row row;
    row.name = name;
    row.onPage = onPage;
    row.part = part;
    // Captures by value because the row outlives this call, and name and initial are only
    // references.
    row.set = [=](JobFixture& f) {
        // Locks are taken from the outside in, job, page, record, and released in reverse. The job
        // stays locked from the lookup to the end, so the update is one unit.
        f.job->lock();
        Page* page = onPage ? f.job->findPage(0) : nullptr;
        if (page != nullptr) {
            page->lock();
        }
        // The cast checks that the live record is of the kind the row was written for. If it is
        // not, the failure is recorded and the function goes on, so that the page and the job are
        // still unlocked.
        auto* record = dynamic_cast<Rec*>(onPage ? livePart(*page, part) : livePart(*f.job, part));
        if (record != nullptr) {
            record->lock();
            put(*record, value);
            record->unlock();
        } else {
            ADD_FAILURE() << "no record of the row's kind";
        }
        if (page != nullptr) {
            page->unlock();
        }
        f.job->unlock();
    };
    row.carries = [=](const JobChangeRecord& job, const PageChangeRecord* page) {
        // A page row without a page change ends up with null here, which the cast passes on, so
        // the result is false and not a crash.
        const JobRecord* carried =
            onPage ? (page != nullptr ? partOf(*page, part) : nullptr) : partOf(job, part);
        const auto* record = dynamic_cast<const Rec*>(carried);
        return record != nullptr && get(*record) == value;
    };
    return row;
}

// Field lists call this macro once per field, and the row's type, name and default come from
// there. The lambdas capture nothing, so they convert to the plain function pointers fieldRow
// takes. With the name X and the kind "job settings", the row is called "job settings::setX". The
// names rows, kind, onPage, part and Rec must exist where it expands.
#define ZVTL_FIELD_ROW(T, Name, member, initial, decimals)                                                \
    rows.push_back(fieldRow<Rec, T>(                                                                      \
        std::string(kind) + "::set" #Name, onPage, part, [](const Rec& r) -> T { return r.get##Name(); }, \
        [](Rec& r, const T& v) { r.set##Name(v); }, initial));

// The rows of every field FIELDS lists, of record kind Rec.
#define ZVTL_RECORD_ROWS(RecType, kindText, page, partValue, FIELDS) \
    {                                                                \
        using Rec = RecType;                                         \
        const char* kind = kindText;                                 \
        const bool onPage = page;                                    \
        const Part part = partValue;                                 \
        FIELDS(ZVTL_FIELD_ROW)                                       \
    }

// Builds the table from the field lists that come with the record headers, so a field added to a
// list gets its row by itself.
std::vector<Row> everyField() {
    std::vector<Row> rows;
    // The print settings record has two field lists, and both are applied to the same record type.
    // The braces in the macro give every use its own scope, so Rec and the constants can be
    // defined again.
    ZVTL_RECORD_ROWS(IJob2DPrintSettings, "job settings", false, Settings, ZVTL_JOB_SETTINGS_FIELDS)
    ZVTL_RECORD_ROWS(IJob2DPrintSettings, "job settings", false, Settings, ZVTL_JOB2D_PRINT_SETTINGS_FIELDS)
    ZVTL_RECORD_ROWS(IJob2DPrintStatus, "job status", false, Status, ZVTL_JOB_STATUS_FIELDS)
    ZVTL_RECORD_ROWS(IJob2DPrintStatus, "job status", false, Status, ZVTL_JOB2D_PRINT_STATUS_FIELDS)
    ZVTL_RECORD_ROWS(IJob2DPrintAccounting, "job accounting", false, Accounting, ZVTL_JOB_ACCOUNTING_FIELDS)
    ZVTL_RECORD_ROWS(IJob2DPrintAccounting, "job accounting", false, Accounting,
                     ZVTL_JOB2D_PRINT_ACCOUNTING_FIELDS)
    ZVTL_RECORD_ROWS(IPage2DPrintSettings, "page settings", true, Settings, ZVTL_PAGE2D_SETTINGS_FIELDS)
    ZVTL_RECORD_ROWS(IPage2DPrintSettings, "page settings", true, Settings, ZVTL_PAGE2D_PRINT_SETTINGS_FIELDS)
    ZVTL_RECORD_ROWS(IPage2DPrintStatus, "page status", true, Status, ZVTL_PAGE2D_STATUS_FIELDS)
    ZVTL_RECORD_ROWS(IPage2DPrintStatus, "page status", true, Status, ZVTL_PAGE2D_PRINT_STATUS_FIELDS)
    ZVTL_RECORD_ROWS(IPage2DPrintAccounting, "page accounting", true, Accounting,
                     ZVTL_PAGE2D_PRINT_ACCOUNTING_FIELDS)
    // The job's own fields: the page count travels in the change, the
    // priority in the job's snapshots.
    rows.push_back(Row{"Job::setNumPages", false, NoPart,
                       [](JobFixture& f) {
                           f.job->lock();
                           f.job->setNumPages(4);
                           f.job->unlock();
                       },
                       [](const JobChangeRecord& job, const PageChangeRecord*) {
                           // The page count is read through the 2D kind of change. A record of
                           // another kind gives null and counts as not carrying the value.
                           const auto* change =
                               dynamic_cast<const IJob2D::IJob2DSubscriber::IJob2DChange*>(&job);
                           return change != nullptr && change->getNumPages() == 4;
                       }});
    rows.push_back(Row{"Job::setJobPriority", false, NoPart,
                       [](JobFixture& f) {
                           f.job->lock();
                           // Must stay equal to the priority that check expects in the snapshot,
                           // because this row has no carries function to hold the number.
                           f.job->setJobPriority(7);
                           f.job->unlock();
                       },
                       nullptr});
    return rows;
}

#undef ZVTL_RECORD_ROWS
#undef ZVTL_FIELD_ROW

// Runs one row from subscription to the repeated set. Helpers come from the fixture, and the rows
// reach the current job through it.
class JobFieldChangeTest : public JobFixture {
protected:
    // The row on a fresh job with page 0; an assertion ends only this row.
    void check(const Row& row) {
        // A new job for the row brings every field back to its default and leaves no earlier
        // subscriber or change behind.
        job = makeJob();
        setPages({0});
        CopyingSubscriber subscriber;
        job->deleteJobSnapshot(
            job->subscribeWithPages(static_cast<IJob2D::IJob2DJobPagesSubscriber*>(&subscriber), ms(0)));
        // Whatever ends the row, nothing reaches the subscriber once it goes.
        struct Unsubscribe {
            // Passing false asks for the blocking form, which waits for the worker. The guard is
            // declared after the subscriber and so destroyed before it, while the subscriber is
            // still there to be called.
            ~Unsubscribe() { job.unsubscribe(static_cast<IJob::IJobSubscriber*>(&subscriber), false); }
            Job& job;
            CopyingSubscriber& subscriber;
        } unsubscribe{*job, subscriber};
        // Lets the worker carry out the subscription first, so that the notifications counted
        // below come from the row's change.
        ASSERT_TRUE(flush());
        const uint64_t before = job->getVersion();

        row.set(*this);
        ASSERT_TRUE(flush());
        const uint64_t after = job->getVersion();
        EXPECT_GT(after, before);
        // Page rows notify the job as well. That job change carries no part of its own, as checked
        // below, and the part is in the page change.
        EXPECT_EQ(subscriber.jobCalls(), 1);
        EXPECT_EQ(subscriber.pageCalls(), row.onPage ? 1 : 0);
        const JobChangeRecord* jobChange = subscriber.onlyJobChange();
        // The pointer is null for zero changes and for several, so this also checks that exactly
        // one was delivered.
        ASSERT_NE(jobChange, nullptr);
        EXPECT_EQ(jobChange->getType().value, IJobTypes::JobChangeTypeJobChanged);
        EXPECT_EQ(jobChange->getVersion(), after);
        const PageChangeRecord* pageChange = subscriber.onlyPageChange();
        if (row.onPage) {
            ASSERT_NE(pageChange, nullptr);
            EXPECT_EQ(pageChange->getType().value, IJobTypes::PageChangeTypePageChanged);
            EXPECT_EQ(pageChange->getPageId(), 0u);
            EXPECT_EQ(pageChange->getVersion(), after);
            EXPECT_EQ(partsOf(*pageChange), partName(row.part));
            EXPECT_EQ(partsOf(*jobChange), "");
        } else {
            EXPECT_EQ(pageChange, nullptr);
            EXPECT_EQ(partsOf(*jobChange), partName(row.part));
        }
        if (row.carries) {
            EXPECT_TRUE(row.carries(*jobChange, pageChange));
        } else {
            // Reached by the priority row. The snapshot is returned right after the check, as the
            // job counts those still active.
            IJobSnapshot* snapshot = job->getJobSnapshot();
            EXPECT_EQ(snapshot->getPriority(), 7);
            job->deleteJobSnapshot(snapshot);
        }

        // The same value once more. The version and both call counts must stay where the first set
        // left them, so a setter that reports a change without comparing fails here.
        row.set(*this);
        ASSERT_TRUE(flush());
        EXPECT_EQ(job->getVersion(), after);
        EXPECT_EQ(subscriber.jobCalls(), 1);
        EXPECT_EQ(subscriber.pageCalls(), row.onPage ? 1 : 0);
    }
};

TEST_F(JobFieldChangeTest, EachFieldChangedAloneIsOneChangeAndTheSameValueAgainIsNone) {
    const std::vector<Row> rows = everyField();
    // 52 rows come from the field lists and 2 are the job's own. A field added or dropped changes
    // the total, so the number has to be updated on purpose.
    EXPECT_EQ(rows.size(), 54u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        check(row);
    }
}

}  // namespace
