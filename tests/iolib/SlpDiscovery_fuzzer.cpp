// One SLP Attribute Reply datagram, read after a real request, then made a
// discovered device. Byte 0 odd: the request's transaction id is copied into
// the reply (bytes 10 and 11 of the datagram), so that the attribute list is
// reached and not only the header checks.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "fuzz/DiscoveredDevice.h"
#include "fuzz/FuzzSupport.h"
#include "iolib/slp_discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietIolib();
    fuzz::InputReader input(data, size);
    const bool copyId = (input.byte() & 1) != 0;
    std::string datagram = input.rest();

    iolib::core::slp_discovery slp;
    slp.prepare_request();
    if (copyId && datagram.size() >= 12) {
        datagram[10] = static_cast<char>(slp.transaction_id() >> 8);
        datagram[11] = static_cast<char>(slp.transaction_id() & 0xff);
    }
    iolib::core::discovery_response response{};
    if (slp.read_datagram(datagram.data(), static_cast<uint32_t>(datagram.size()), &response)) {
        sockaddr_in sender{};
        sender.sin_family = AF_INET;
        sender.sin_addr.s_addr = htonl(0x7f000001);
        fuzz::makeDevice(response, reinterpret_cast<const sockaddr*>(&sender));
    }
    return 0;
}
