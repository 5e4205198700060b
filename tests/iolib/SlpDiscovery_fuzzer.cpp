// One SLP Attribute Reply datagram, read after a real request, then made a
// discovered device. Byte 0 odd: the request's transaction id is copied into
// the reply (bytes 10 and 11 of the datagram), so that the attribute list is
// reached and not only the header checks.
#include <netinet/in.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "iolib/address_texts.h"
#include "iolib/basic_enumeration.h"
#include "iolib/log.h"
#include "iolib/netdevice_enumerated.h"
#include "iolib/slp_discovery.h"

namespace {

class StillEnumeration : public iolib::impl::basic_enumeration {
public:
    StillEnumeration() : basic_enumeration(0) {}
    iolib::HRESULT start() override { return iolib::S_OK; }
};

void dropReport(int32_t, const char*, const char*, va_list) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    iolib::log_level = 4;
    iolib::log_sink = &dropReport;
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
        StillEnumeration owner;
        owner.addref();
        sockaddr_in sender{};
        sender.sin_family = AF_INET;
        sender.sin_addr.s_addr = htonl(0x7f000001);
        iolib::impl::netdevice_enumerated device(owner, response, reinterpret_cast<const sockaddr*>(&sender));
        iolib::address_texts texts{};
        device.fill_address_texts(texts);
    }
    return 0;
}
