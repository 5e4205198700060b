/*
 * Runs several client threads against one writer thread on ink slots, printhead slots and
 * maintenance elements. The writer publishes a numbered reading and notifies, while the clients
 * subscribe, take snapshots, read texts, give the snapshots back and unsubscribe. Texts are
 * checked by prefix, since which round a client sees depends on timing. At the end the reference
 * counts must be back at one, which shows that each snapshot handed out was returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/maintenance/CartridgeImpl.h"

namespace {

using Tolvane::CartridgeImpl;
using Tolvane::CartridgeSnapshotImpl;
using Tolvane::SlotImpl;
using Tolvane::SlotPHImpl;

// Each client does kRounds rounds. The writer does at least that many and goes on until the last
// client is finished.
constexpr int kClients = 4;
constexpr int kRounds = 500;

// Gives every snapshot back at once and reads a text on the way, as a
// client's callback on the updater thread does.
class SlotClient : public IInkSystemStatus::ISlot::IStatusSubscriber,
                   public IInkSystemStatus::ISlot::ILevelSubscriber {
public:
    explicit SlotClient(SlotImpl& slot) : slot_(slot) {}
    void onStatusChange(IInkSystemStatus::ISlotSnapshot* snapshot) override {
        giveBack(snapshot, statusCalls);
    }
    void onLevelChange(IInkSystemStatus::ISlotSnapshot* snapshot) override { giveBack(snapshot, levelCalls); }
    std::atomic<int> statusCalls{0};
    std::atomic<int> levelCalls{0};

private:
    void giveBack(IInkSystemStatus::ISlotSnapshot* snapshot, std::atomic<int>& calls) {
        calls.fetch_add(1, std::memory_order_relaxed);
        IInkSystemStatus::ISupplySnapshot* supply = snapshot->getInkSupplySnapshot();
        // The volatile target keeps the compiler from dropping the read, whose purpose is to touch
        // the text while the writer is active.
        volatile size_t length = supply->getBrand().size();
        (void)length;
        // The supply snapshot was obtained from the slot snapshot, so it goes back first, while
        // its owner is still held.
        snapshot->deleteInkSupplySnapshot(supply);
        slot_.deleteSnapshot(snapshot);
    }
    SlotImpl& slot_;
};

// Client threads subscribe to both lists, read the snapshot and unsubscribe
// while the updater thread writes new readings and notifies.
TEST(InkConcurrencyTest, SubscribersComeAndGoWhileTheWriterNotifies) {
    SlotImpl slot;
    // The same level as the writer's first reading. Later readings fall by one millilitre a round,
    // far more than the one-picolitre step the clients subscribe with.
    slot.setLastNotifiedLevel(Volume(1000000, 0));
    // Set before any thread starts, so a client can rely on a colour that is never empty.
    slot.setColor("cyan");
    // The clients live until the end of the test, after the writer is joined, so a notification
    // still under way when a client unsubscribes finds its object alive.
    std::vector<std::unique_ptr<SlotClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<SlotClient>(slot));
    }
    std::atomic<int> running{kClients};
    std::thread writer([&] {
        // Both conditions matter: the first keeps notifications coming while clients are
        // subscribing, the second guarantees a minimum of work if the clients finish early.
        for (int round = 0; running.load() > 0 || round < kRounds; ++round) {
            // Each reading is built in a local snapshot and handed over whole through
            // writeSnapshot, so the fields are not changed one by one in view of the clients.
            SlotImpl::SlotSnapshotImpl fresh(&slot);
            fresh.present = true;
            fresh.supply().brand = "brand " + std::to_string(round);
            fresh.supply().level = Volume(1000000 - round, 0);
            slot.writeSnapshot(fresh);
            slot.setColor(round % 2 ? "cyan" : "light-cyan");
            slot.notifySubscribers();
        }
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value because the loop variable changes while the threads are
        // already running.
        threads.emplace_back([&, i] {
            SlotClient* client = clients[i].get();
            for (int round = 0; round < kRounds; ++round) {
                slot.subscribe(client, Distance(5000, 9600u));
                slot.subscribeLevel(client, Volume(0, 1));
                IInkSystemStatus::ISlotSnapshot* snapshot = slot.getSnapshot();
                IInkSystemStatus::ISupplySnapshot* supply = snapshot->getInkSupplySnapshot();
                // Copied into a local string, so the check does not depend on the snapshot, which
                // is given back right after.
                const std::string brand = supply->getBrand();  // empty before the first write
                EXPECT_TRUE(brand.empty() || brand.compare(0, 6, "brand ") == 0) << brand;
                snapshot->deleteInkSupplySnapshot(supply);
                slot.deleteSnapshot(snapshot);
                EXPECT_FALSE(slot.getColor().empty());
                slot.unsubscribeLevel(client);
                slot.unsubscribe(client);
            }
            // Tells the writer that this client is done. The writer's loop can end once the count
            // reaches 0.
            running.fetch_sub(1);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    writer.join();
    // One reference is the slot's own. A higher count would mean a snapshot taken by a client or a
    // callback was not given back.
    EXPECT_EQ(slot.getSlotSnapshot(0)->referenceCount(), 1u);
    EXPECT_EQ(slot.getSlotSnapshot(0)->supply().referenceCount(), 1u);
}

class PrintheadClient : public IPrintheadsSystem::IPrintheadSlot::IPrintheadStatusSubscriber {
public:
    explicit PrintheadClient(SlotPHImpl& slot) : slot_(slot) {}
    void onStatusChange(IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) override {
        volatile size_t n = snapshot->getColors().size();
        (void)n;
        slot_.deleteSnapshot(snapshot);
    }

private:
    SlotPHImpl& slot_;
};

class CartridgeClient : public Tolvane::IPrinterMaintenanceStatus::ICartridgeElement::IStatusSubscriber {
public:
    void onStatusChange(Tolvane::IPrinterMaintenanceStatus::ICartridgeSnapshot* snapshot) override {
        volatile size_t n = snapshot->getId().size();
        (void)n;
        // Finds the element through the snapshot itself, so this client needs no reference to it,
        // unlike the slot clients.
        snapshot->getTreeElement()->deleteSnapshot(snapshot);
    }
};

// The same for a printhead slot and a maintenance element, whose readers
// copy texts and lists while the writer replaces them.
TEST(InkConcurrencyTest, PrintheadAndMaintenanceReadersRaceTheWriter) {
    SlotPHImpl slot;
    CartridgeImpl cartridge;
    std::vector<std::unique_ptr<PrintheadClient>> phClients;
    std::vector<std::unique_ptr<CartridgeClient>> cartridgeClients;
    for (int i = 0; i < kClients; ++i) {
        phClients.push_back(std::make_unique<PrintheadClient>(slot));
        cartridgeClients.push_back(std::make_unique<CartridgeClient>());
    }
    std::atomic<int> running{kClients};
    std::thread writer([&] {
        for (int round = 0; running.load() > 0 || round < kRounds; ++round) {
            SlotPHImpl::SlotSnapshotPHImpl fresh(&slot);
            fresh.present = true;
            // The list has one to three entries depending on the round, so the writer changes its
            // length as well as its texts while readers walk through it.
            fresh.colors.assign(1 + round % 3, "colour " + std::to_string(round));
            fresh.printhead().uuid = "uuid " + std::to_string(round);
            slot.writeSnapshot(fresh);
            slot.notifySubscribers();

            CartridgeSnapshotImpl reading(&cartridge);
            reading.id = "cartridge " + std::to_string(round);
            reading.levelPercentage = round;
            // Subscribers are notified only when the update returns true. The id and level differ
            // in each round.
            if (cartridge.updateSnapshot(reading)) {
                cartridge.notifySubscribers();
            }
        }
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) {
                slot.subscribe(phClients[i].get());
                cartridge.subscribe(cartridgeClients[i].get());
                IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot = slot.getSnapshot();
                IPrintheadsSystem::IPrintheadSnapshot* head = snapshot->getPrintheadSnapshot();
                const std::string uuid = head->getUuid();  // empty before the first write
                EXPECT_TRUE(uuid.empty() || uuid.compare(0, 5, "uuid ") == 0) << uuid;
                // Each entry is checked, so a list caught half replaced would show up as a text
                // without the prefix.
                for (const std::string& colour : snapshot->getColors()) {
                    EXPECT_EQ(colour.compare(0, 7, "colour "), 0);
                }
                // The same order as for ink slots: the inner snapshot goes back before the slot
                // snapshot it came from.
                snapshot->deletePrintheadSnapshot(head);
                slot.deleteSnapshot(snapshot);
                auto* cs = cartridge.getSnapshot();
                const std::string id = cs->getId();
                EXPECT_TRUE(id.empty() || id.compare(0, 10, "cartridge ") == 0) << id;
                cartridge.deleteSnapshot(cs);
                cartridge.unsubscribe(cartridgeClients[i].get());
                slot.unsubscribe(phClients[i].get());
            }
            running.fetch_sub(1);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    writer.join();
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->referenceCount(), 1u);
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->printhead().referenceCount(), 1u);
    // The cast reaches the reference count, which is read through another base class than the
    // interface getSnapshot returns.
    EXPECT_EQ(dynamic_cast<Tolvane::SnapshotRefCount*>(cartridge.getSnapshot(0))->referenceCount(), 1u);
}

}  // namespace
