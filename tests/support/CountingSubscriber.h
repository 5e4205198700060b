// A status subscriber for tests that counts its notifications and gives each
// snapshot's reference back to the element owner names; the ink system's
// and the printheads' subscribers as such.
#ifndef ZVTL_TESTS_SUPPORT_COUNTINGSUBSCRIBER_H
#define ZVTL_TESTS_SUPPORT_COUNTINGSUBSCRIBER_H

#include "printer/ink/IInkSystemStatus.h"
#include "printer/ink/IPrintheadsSystem.h"

template <class Subscriber, class Snapshot, auto owner>
class CountingSubscriber : public Subscriber {
public:
    void onStatusChange(Snapshot* snapshot) override {
        ++calls;
        (snapshot->*owner)()->deleteSnapshot(snapshot);
    }
    int calls = 0;
};

using SlotCounter =
    CountingSubscriber<IInkSystemStatus::ISlot::IStatusSubscriber, IInkSystemStatus::ISlotSnapshot,
                       &IInkSystemStatus::ISlotSnapshot::getSlot>;
using SlotGroupCounter =
    CountingSubscriber<IInkSystemStatus::ISlotGroup::IStatusSubscriber, IInkSystemStatus::ISlotGroupSnapshot,
                       &IInkSystemStatus::ISlotGroupSnapshot::getSlotGroup>;
using PrintheadSlotCounter = CountingSubscriber<IPrintheadsSystem::IPrintheadSlot::IPrintheadStatusSubscriber,
                                                IPrintheadsSystem::IPrintheadSlotSnapshot,
                                                &IPrintheadsSystem::IPrintheadSlotSnapshot::getSlot>;

#endif
