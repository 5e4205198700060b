// The ordered job list: after every insertion, removal and exchange it holds
// the same order as a plain vector, and finds every job's position, whatever
// the pattern of positions moves its gap to.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "printer/jobs/JobList.h"
#include "support/JobQueueFixture.h"

namespace {

using Tolvane::Job;
using Tolvane::JobList;

// One step as a value, so that a pattern can be a function from the present size to the next step.
// The operands are positions, not jobs; b counts only for an exchange, and the other kinds pass 0
// for it.
struct Op {
    enum Kind { kInsert, kErase, kSwap } kind;
    size_t a;
    size_t b;
};

// A fixed pseudo-random sequence, the same on every run.
class Sequence {
public:
    // Moves the state on in wrapping 64-bit arithmetic and reduces its upper 31 bits to 0..n-1.
    // For n = 0 it returns 0 instead of dividing by zero, but the state has still moved on.
    size_t below(size_t n) {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return n == 0 ? 0 : static_cast<size_t>(state_ >> 33) % n;
    }

private:
    uint64_t state_ = 15;
};

class JobListTest : public JobQueueFixture {
protected:
    // The count is raised before use and runs on over all patterns of a test, so the first job has
    // number 1 and no two share a UUID.
    std::unique_ptr<Job> newJob() { return std::unique_ptr<Job>(queue->createJob(jobUuid(++made_))); }

    // Applies op to both lists and checks that they agree in full.
    void apply(JobList& list, std::vector<Job*>& reference, const Op& op) {
        switch (op.kind) {
            case Op::kInsert: {
                std::unique_ptr<Job> job = newJob();
                // The bare pointer must be taken before the move below empties job. It stays valid
                // because the list owns the job from then on.
                reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(op.a), job.get());
                list.insert(op.a, std::move(job));
                break;
            }
            case Op::kErase: {
                // The erased job lives to the end of this block, so the lookups below ask for a
                // live job that the list has given up: its position is then size(), and find
                // returns nullptr.
                std::unique_ptr<Job> job = list.erase(op.a);
                EXPECT_EQ(job.get(), reference[op.a]);
                reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(op.a));
                EXPECT_EQ(list.positionOf(job.get()), list.size());
                EXPECT_EQ(list.find(job.get()), nullptr);
                break;
            }
            case Op::kSwap:
                std::swap(reference[op.a], reference[op.b]);
                list.swap(op.a, op.b);
                break;
        }
        // Sizes come first, because the loop reads both lists up to the same index.
        ASSERT_EQ(list.size(), reference.size());
        for (size_t p = 0; p < reference.size(); ++p) {
            ASSERT_EQ(list.at(p), reference[p]) << "at " << p;
            ASSERT_EQ(list.positionOf(reference[p]), p);
            ASSERT_EQ(list.find(reference[p]), reference[p]);
        }
    }

    int made_ = 0;
};

TEST_F(JobListTest, KeepsTheOrderOfAPlainVectorUnderEveryPattern) {
    struct Case {
        const char* what;
        int steps;
        // The next operation for a list of that size.
        std::function<Op(int step, size_t size, Sequence& random)> next;
    };
    const std::vector<Case> cases = {
        {"appended, then taken from the front", 60,
         [](int step, size_t size, Sequence&) {
             return step < 40 ? Op{Op::kInsert, size, 0} : Op{Op::kErase, 0, 0};
         }},
        {"always inserted at the front", 40,
         [](int, size_t, Sequence&) {
             return Op{Op::kInsert, 0, 0};
         }},
        {"a cursor walking forward that inserts, passes and removes", 120,
         [](int step, size_t size, Sequence&) {
             if (step < 30) {
                 return Op{Op::kInsert, size, 0};
             }
             // Each round of three steps inserts once and removes twice at its cursor, so round k
             // starts with 30 - k jobs. At step 75 the cursor is 15 with 15 jobs left, and from
             // there on the pattern has to append as well.
             const size_t cursor = static_cast<size_t>(step - 30) / 3;
             if (cursor >= size) {
                 return Op{Op::kInsert, size, 0};
             }
             return step % 3 == 0 ? Op{Op::kInsert, cursor, 0} : Op{Op::kErase, cursor, 0};
         }},
        {"front and back in turn", 40,
         [](int step, size_t size, Sequence&) {
             if (step < 20) {
                 return Op{Op::kInsert, step % 2 == 0 ? 0 : size, 0};
             }
             return step % 2 == 0 ? Op{Op::kErase, 0, 0} : Op{Op::kErase, size - 1, 0};
         }},
        {"anywhere, with exchanges", 400,
         [](int step, size_t size, Sequence& random) {
             // Twenty insertions come first so that the later kinds find jobs to work on. An empty
             // list forces an insertion, as the other two need an existing position; size + 1 lets
             // an insertion land behind the last job.
             const size_t kind = step < 20 ? 0 : random.below(3);
             if (size == 0 || kind == 0) {
                 return Op{Op::kInsert, random.below(size + 1), 0};
             }
             if (kind == 1) {
                 return Op{Op::kErase, random.below(size), 0};
             }
             return Op{Op::kSwap, random.below(size), random.below(size)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobList list;
        std::vector<Job*> reference;
        Sequence random;
        for (int step = 0; step < c.steps; ++step) {
            apply(list, reference, c.next(step, list.size(), random));
            // A failed ASSERT in apply only returns from apply, so the test has to stop itself
            // here before the two lists drift further apart.
            if (HasFatalFailure()) {
                return;
            }
        }
        std::unique_ptr<Job> stranger = newJob();
        EXPECT_EQ(list.positionOf(stranger.get()), list.size());
        EXPECT_EQ(list.find(stranger.get()), nullptr);
        EXPECT_EQ(list.positionOf(nullptr), list.size());
    }
}

}  // namespace
