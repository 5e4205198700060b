/*
 * Builds SLP Attribute Replies byte by byte, passes them to slp_discovery over a loopback
 * datagram, and checks which are accepted, what is reported on refusal and which response fields
 * get filled. The tests call prepare_request first, because its transaction id is what a reply has
 * to match. reply() lays out the bytes and readReply() does one read and keeps its outcome. One
 * slp_discovery serves all reads of a test, so a refused reply must not spoil the next one.
 */
#include "iolib/slp_discovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/IolibLogCapture.h"
#include "support/LoopbackDatagram.h"

namespace {

// High byte first, as SLP sends numbers: 44 becomes the bytes 0, 44 and 1015 becomes 3, 247.
std::string be16(unsigned value) {
    return std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// An Attribute Reply; list_length < 0 means the list's own length.
std::string reply(unsigned xid, const std::string& list, unsigned encoding = 3, unsigned error = 0,
                  int list_length = -1) {
    // Byte 0 is the version and byte 1 the function; the "version 2" and "function 6" cases below
    // overwrite just these.
    std::string bytes = {1, 7};
    // The 16 is the eight two-byte fields before the list, so the transaction id lands in bytes 10
    // and 11 and the list starts at byte 16.
    bytes += be16(16 + static_cast<unsigned>(list.size()));
    bytes += std::string(2, '\0') + "en" + be16(encoding) + be16(xid) + be16(error);
    // The announced list length may differ from the real one, while the total length above stays
    // true.
    bytes += be16(list_length < 0 ? static_cast<unsigned>(list.size()) : static_cast<unsigned>(list_length));
    return bytes + list;
}

struct Parsed {
    bool accepted = false;
    iolib::core::discovery_response response;
    std::string refusal;  // the last report of the read
};

// A failed send is reported without ending the test and comes back as not accepted.
Parsed readReply(iolib::core::slp_discovery& slp, const std::string& bytes) {
    LoopbackDatagram loop;
    IolibLogCapture log;
    Parsed out;
    if (!loop.send(bytes)) {
        ADD_FAILURE() << "cannot send the reply";
        return out;
    }
    sockaddr_storage sender{};
    std::list<std::string> texts;
    out.accepted = slp.read_response(loop.receiver(), &sender, &out.response, &texts);
    const auto reports = log.all();
    // With no report the refusal stays empty, and back() is not called on an empty container.
    if (!reports.empty()) {
        out.refusal = reports.back().text;
    }
    return out;
}

const char kList[] = "(x-zv-hn=plotter1),(x-zv-ip=010.000.001.005),(x-zv-num_port=2),(x-zv-p1=MFG:M;MDL:X;)";

TEST(SlpDiscoveryTest, RequestIsTheAttributeRequestForThePrinterServiceWithANewTransactionIdEachTime) {
    iolib::core::slp_discovery slp;
    std::vector<unsigned> ids;
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(slp.prepare_request());
        const unsigned xid = slp.transaction_id();
        // A request must not use 0, since a reply with id 0 is accepted whatever the request's id
        // was.
        ASSERT_NE(xid, 0u);
        ids.push_back(xid);
        // 44 bytes in all: 16 up to and including the service length 24, then the 24 characters of
        // the service, then two empty strings of two length bytes each.
        const std::string golden = std::string{1, 6, 0, 44, 0, 0} + "en" + std::string{0, 3} + be16(xid) +
                                   std::string{0, 0, 0, 24} +
                                   "service:x-zvnp-discover:" + std::string(4, '\0');
        ASSERT_EQ(golden.size(), 44u);
        EXPECT_EQ(std::string(slp.request().bytes.get(), slp.request().length), golden);
    }
    // Fails only when all three ids are equal, so a chance repeat of one does not break the test.
    EXPECT_FALSE(ids[0] == ids[1] && ids[1] == ids[2]) << "the transaction id never changes";
}

TEST(SlpDiscoveryTest, DrawingTransactionIdsLeavesTheClientsRandomSequenceAlone) {
    std::srand(7);
    const int expected = std::rand();
    // Seeding again restarts the sequence, so a rand() or srand() call inside prepare_request
    // would make the last draw differ from the expected one.
    std::srand(7);
    iolib::core::slp_discovery slp;
    ASSERT_TRUE(slp.prepare_request());
    ASSERT_TRUE(slp.prepare_request());
    EXPECT_EQ(std::rand(), expected);
}

TEST(SlpDiscoveryTest, RepliesAreAcceptedOrRefusedWithTheirWord) {
    iolib::core::slp_discovery slp;
    ASSERT_TRUE(slp.prepare_request());
    const unsigned xid = slp.transaction_id();
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal;  // null: accepted
    };
    // Each refused case spoils one thing in a good reply. The foreign id is 1, or 2 if the request
    // drew 1, so it is never 0. sizeof(kList) counts the terminating zero and so announces one
    // byte more than was sent.
    const Case cases[] = {
        {"own xid", reply(xid, kList), nullptr},
        {"xid 0", reply(0, kList), nullptr},
        {"UTF-8", reply(xid, kList, 106), nullptr},
        {"other xid", reply(xid == 1 ? 2 : 1, kList), "unexpected SLP response - transaction id"},
        {"encoding 1015", reply(xid, kList, 1015), "unexpected SLP response - encoding"},
        {"error 1", reply(xid, kList, 3, 1), "unexpected SLP response - error"},
        {"list past the datagram", reply(xid, kList, 3, 0, sizeof(kList)),
         "unexpected SLP response - invalid"},
        {"10 bytes", reply(xid, kList).substr(0, 10), "unexpected SLP response - invalid"},
        {"version 2", std::string{2} + reply(xid, kList).substr(1), "unexpected SLP response - version"},
        {"function 6", std::string{1, 6} + reply(xid, kList).substr(2), "unexpected SLP response - function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = readReply(slp, c.bytes);
        EXPECT_EQ(parsed.accepted, c.refusal == nullptr);
        if (c.refusal != nullptr) {
            EXPECT_EQ(parsed.refusal, c.refusal);
        } else {
            ASSERT_NE(parsed.response.host_name, nullptr);
            EXPECT_STREQ(parsed.response.host_name, "plotter1");
        }
    }
}

TEST(SlpDiscoveryTest, AttributeListFillsTheResponse) {
    iolib::core::slp_discovery slp;
    ASSERT_TRUE(slp.prepare_request());
    const Parsed parsed = readReply(slp, reply(slp.transaction_id(), kList));
    ASSERT_TRUE(parsed.accepted);
    const auto& r = parsed.response;
    EXPECT_STREQ(r.host_name, "plotter1");
    EXPECT_STREQ(r.ipv4, "10.0.1.5");
    // The count comes from x-zv-num_port, not from the number of port entries: the list has only
    // x-zv-p1.
    EXPECT_EQ(r.device_id_count, 2u);
    EXPECT_STREQ(r.device_ids[0], "MFG:M;MDL:X;");
    // Attributes that the list does not carry leave null pointers.
    EXPECT_EQ(r.product, nullptr);
    EXPECT_EQ(r.ipv6[0], nullptr);
    EXPECT_EQ(r.wsd_endpoint_id, nullptr);
}

TEST(SlpDiscoveryTest, PortCountIsClampedAndAnUnterminatedLastValueIsKept) {
    iolib::core::slp_discovery slp;
    ASSERT_TRUE(slp.prepare_request());
    struct Case {
        std::string list;
        uint32_t count;
        const char* last_value;  // x-zv-guid
    };
    // The count is held between 1 and 3: 7 becomes 3, 0 becomes 1, and a missing x-zv-num_port
    // gives 1. The last list has no closing parenthesis, yet its value must arrive whole.
    const Case cases[] = {
        {"(x-zv-guid=G1)", 1, "G1"},
        {"(x-zv-num_port=7),(x-zv-guid=G2)", 3, "G2"},
        {"(x-zv-num_port=0),(x-zv-guid=G3)", 1, "G3"},
        {"(x-zv-ip=10.0.0.1),(x-zv-guid=open-ended", 1, "open-ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const Parsed parsed = readReply(slp, reply(slp.transaction_id(), c.list));
        ASSERT_TRUE(parsed.accepted);
        EXPECT_EQ(parsed.response.device_id_count, c.count);
        ASSERT_NE(parsed.response.print_server_id, nullptr);
        EXPECT_STREQ(parsed.response.print_server_id, c.last_value);
    }
    const Parsed plain = readReply(slp, reply(slp.transaction_id(), "(x-zv-ip=10.0.0.1)"));
    ASSERT_TRUE(plain.accepted);
    EXPECT_STREQ(plain.response.ipv4, "10.0.0.1");
}

}  // namespace
