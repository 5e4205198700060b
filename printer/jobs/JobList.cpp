/*
 * Keeps the jobs in one array with a movable gap, plus a map from job to slot. Insert and erase
 * bring the gap to their position, then narrow or widen it by one slot. Array and map are updated
 * together, so lookups need no search.
 */
#include "printer/jobs/JobList.h"

#include <algorithm>
#include <utility>

namespace Tolvane {

namespace {
const size_t kFirstCapacity = 16;
}  // namespace

void JobList::place(size_t slot, std::unique_ptr<Job> job) {
    // The key is read before the move, which leaves job null.
    slotByJob_[static_cast<const IJob*>(job.get())] = slot;
    slots_[slot] = std::move(job);
}

void JobList::moveGap(size_t position) {
    const size_t gap = gapEnd_ - gapBegin_;
    // With no free slot no job has to move; erase on a full list gets its starting point here.
    if (gap == 0) {
        gapBegin_ = gapEnd_ = position;
        return;
    }
    // Each job passed over moves to the other side of the gap.
    while (gapBegin_ > position) {
        // With the gap at [5, 8) and position 2, slots 4, 3, 2 move to 7, 6, 5 and the gap becomes
        // [2, 5).
        --gapBegin_;
        --gapEnd_;
        place(gapEnd_, std::move(slots_[gapBegin_]));
    }
    while (gapBegin_ < position) {
        place(gapBegin_, std::move(slots_[gapEnd_]));
        ++gapBegin_;
        ++gapEnd_;
    }
}

void JobList::grow(size_t position) {
    const size_t count = size();
    std::vector<std::unique_ptr<Job>> old;
    old.swap(slots_);
    const size_t oldGapBegin = gapBegin_;
    const size_t oldGapEnd = gapEnd_;
    slots_.resize(std::max(kFirstCapacity, 2 * count));
    // slotOf below reads the new gap, so it is set before the copying. For 16 jobs and position 4,
    // 32 slots give the gap [4, 20), and job 4 lands in slot 20.
    gapBegin_ = position;
    gapEnd_ = position + (slots_.size() - count);
    for (size_t p = 0; p < count; ++p) {
        const size_t from = p < oldGapBegin ? p : p + (oldGapEnd - oldGapBegin);
        place(slotOf(p), std::move(old[from]));
    }
}

void JobList::insert(size_t position, std::unique_ptr<Job> job) {
    if (gapBegin_ == gapEnd_) {
        grow(position);
    } else {
        moveGap(position);
    }
    place(gapBegin_, std::move(job));
    ++gapBegin_;
}

std::unique_ptr<Job> JobList::erase(size_t position) {
    moveGap(position);
    std::unique_ptr<Job> job = std::move(slots_[gapEnd_]);
    ++gapEnd_;
    slotByJob_.erase(static_cast<const IJob*>(job.get()));
    return job;
}

void JobList::swap(size_t a, size_t b) {
    const size_t slotA = slotOf(a);
    const size_t slotB = slotOf(b);
    std::swap(slots_[slotA], slots_[slotB]);
    slotByJob_[static_cast<const IJob*>(slots_[slotA].get())] = slotA;
    slotByJob_[static_cast<const IJob*>(slots_[slotB].get())] = slotB;
}

size_t JobList::positionOf(const Job* job) const {
    auto it = slotByJob_.find(static_cast<const IJob*>(job));
    return it != slotByJob_.end() ? positionOfSlot(it->second) : size();
}

Job* JobList::find(const IJob* job) const {
    auto it = slotByJob_.find(job);
    return it != slotByJob_.end() ? slots_[it->second].get() : nullptr;
}

}  // namespace Tolvane
