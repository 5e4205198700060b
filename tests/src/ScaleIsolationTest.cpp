// Many printers in one process keep apart: of 50, the odd ones speak the
// first generation over plain HTTP only, the even ones the second over HTTPS.
// Each keeps its own model, generation and protocol, and disconnecting the
// odd ones leaves the even ones polling. Printers asking for every tree read
// the identification the fake signs for each request's nonce.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "WS/documents/SignatureVerifier.h"
#include "support/LogCapture.h"
#include "support/TestSigningKey.h"
#include "tests/src/ScalePrinters.h"

namespace {

using scale_test::ScalePrinterTest;

constexpr size_t kPrinters = 50;
constexpr uint32_t kPollingMs = 300;

// Index i is 127.1.0.(i+1): the even indexes are the odd addresses.
bool firstGeneration(size_t i) {
    return i % 2 == 0;
}

class ScaleIsolationTest : public ScalePrinterTest {
protected:
    // Model, serial number, most relevant status and all-trees-read of
    // printer i, as its client sees them. An identification not read yet
    // answers empty texts.
    struct Seen {
        bool identification = false;
        std::string model;
        std::string serial;
        int32_t status = -1;
        bool allTreesRead = false;
    };
    Seen seen(size_t i) {
        Seen s;
        IIdentificationVrel* identification = handle(i).identification;
        if (identification != nullptr) {
            s.identification = true;
            s.model = identification->getModelName();
            s.serial = identification->getSerialNumber();
        }
        IDeviceStatusVrel* deviceStatus = handle(i).deviceStatus;
        IDeviceStatusVrel::IStatusSnapshot* snapshot = deviceStatus->getSnapshot();
        s.status = snapshot->getStatusOverview()->getMostRelevantStatus();
        s.allTreesRead = snapshot->getStatusOverview()->isAllTreesRead();
        deviceStatus->deleteSnapshot(snapshot);
        return s;
    }

    // Each printer as its own document says, read by its own generation:
    // the first generation's printers have no ink, media, printheads or
    // maintenance trees, so not all their trees are read.
    void expectEachPrinterItsOwn(bool firstGenerationToo) {
        if (statusOne_ < 0) {
            statusOne_ = seen(0).status;
            statusTwo_ = seen(1).status;
            EXPECT_NE(statusOne_, statusTwo_) << "the two device-status documents differ";
        }
        for (size_t i = 0; i < kPrinters; ++i) {
            const bool first = firstGeneration(i);
            if (first && !firstGenerationToo) {
                continue;
            }
            SCOPED_TRACE(ManyAddressFake::address(i));
            const Seen s = seen(i);
            EXPECT_EQ(s.model, first ? "Scale Printer 1" : "Scale Printer");
            EXPECT_EQ(s.serial, "SN-" + ManyAddressFake::address(i));
            EXPECT_EQ(s.status, first ? statusOne_ : statusTwo_);
            EXPECT_EQ(s.allTreesRead, !first);
        }
    }

    // True once the fake has had `requests` requests or more at each of the
    // first `count` addresses (within 20 s).
    bool eachAsked(size_t count, int requests) {
        return eventually(
            [&] {
                const auto counters = fake_.counters();
                for (size_t i = 0; i < count; ++i) {
                    if (counters.addresses.at(ManyAddressFake::address(i)).requests < requests) {
                        return false;
                    }
                }
                return true;
            },
            std::chrono::seconds(20));
    }

    int32_t statusOne_ = -1;
    int32_t statusTwo_ = -1;
};

TEST_F(ScaleIsolationTest, EachPrinterKeepsItsGenerationAndProtocolAndTheOthersPollOnWhenSomeLeave) {
    ASSERT_TRUE(fake_.start(kPrinters, 2, scale_test::scaleScript(3600), scale_test::generationOneScript()));
    connect(0, kPrinters, kPollingMs);
    ASSERT_TRUE(identified(0, kPrinters));
    // A few more polls each, so that every printer has polled with the
    // others' state around it.
    ASSERT_TRUE(eachAsked(kPrinters, 10));
    expectEachPrinterItsOwn(true);

    const ManyAddressFake::Counters before = fake_.counters();
    ASSERT_TRUE(before.read);
    for (size_t i = 0; i < kPrinters; ++i) {
        SCOPED_TRACE(ManyAddressFake::address(i));
        const auto& c = before.addresses.at(ManyAddressFake::address(i));
        if (firstGeneration(i)) {
            EXPECT_EQ(c.fullHandshakes + c.resumedHandshakes, 0);
        } else {
            // Its connection kept: one handshake for all its polls.
            EXPECT_EQ(c.fullHandshakes, 1);
            EXPECT_EQ(c.connections, 1);
        }
    }

    for (size_t i = 0; i < kPrinters; i += 2) {
        EXPECT_TRUE(disconnect(i));
    }
    // A disconnect has joined its printer's thread: nothing asks those
    // addresses any more, while the others go on.
    const ManyAddressFake::Counters gone = fake_.counters();
    ManyAddressFake::Counters after;
    ASSERT_TRUE(eventually(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            after = fake_.counters();
            for (size_t i = 1; i < kPrinters; i += 2) {
                const std::string a = ManyAddressFake::address(i);
                if (after.addresses.at(a).requests < gone.addresses.at(a).requests + 6) {
                    return false;
                }
            }
            return true;
        },
        std::chrono::seconds(60)));
    for (size_t i = 0; i < kPrinters; i += 2) {
        const std::string a = ManyAddressFake::address(i);
        EXPECT_EQ(after.addresses.at(a).requests, gone.addresses.at(a).requests) << a;
        EXPECT_EQ(after.addresses.at(a).openConnections, 0) << a;
    }
    expectEachPrinterItsOwn(false);
}

// Every tree (mask 0x1) of the scale printer, the signed identification
// included: checked with the fake's key, the first walk reads them all and no
// poll reports unread trees; with another key the signature is refused, the
// creator's identification stays empty and every poll reports unread trees.
// Either way the handle keeps its identification.
TEST_F(ScaleIsolationTest,
       EveryTreeIsReadWithTheFakesSigningKeyAndTheSignedIdentificationRefusedWithAnother) {
    constexpr size_t kSigned = 4;
    TestSigningKey other;
    ASSERT_TRUE(other.usable());
    struct Case {
        const char* name;
        bool fakesKey;
    };
    for (const Case& c : {Case{"the fake's key", true}, Case{"another key", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fake_.start(kSigned, 1, scale_test::scaleScript(3600)));
        ASSERT_FALSE(fake_.signatureKey().empty());
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "SignatureKeyV1",
                                       c.fakesKey ? fake_.signatureKey() : other.publicKeyBase64()));
        SignatureVerifier::forgetKeyForTesting();
        LogCapture capture;
        connect(0, kSigned, kPollingMs, 0x1);
        // Several polls each after the first walk.
        ASSERT_TRUE(eachAsked(kSigned, 20));
        for (size_t i = 0; i < kSigned; ++i) {
            SCOPED_TRACE(ManyAddressFake::address(i));
            const Seen s = seen(i);
            EXPECT_TRUE(s.identification);
            EXPECT_EQ(s.model, c.fakesKey ? "Scale Printer" : "");
            EXPECT_EQ(s.serial, c.fakesKey ? "SN-" + ManyAddressFake::address(i) : "");
            EXPECT_EQ(s.allTreesRead, c.fakesKey);
        }
        LogCapture::flushPending();
        const size_t unread = capture.count("not all WS trees are OK");
        const size_t refused = capture.count("invalid signature");
        if (c.fakesKey) {
            EXPECT_EQ(unread, 0u);
            EXPECT_EQ(refused, 0u);
        } else {
            EXPECT_GE(unread, kSigned);
            EXPECT_GE(refused, kSigned);
        }
        for (size_t i = 0; i < kSigned; ++i) {
            PrinterVrelHandle last;
            EXPECT_TRUE(disconnect(i, &last));
            EXPECT_NE(last.identification, nullptr) << ManyAddressFake::address(i);
        }
    }
    SignatureVerifier::forgetKeyForTesting();
}

}  // namespace
