// One WS-Discovery ProbeMatch datagram, read after a real Probe, then made a
// discovered device. Every "{relates_to}" of the input becomes the Probe's
// message id, so that the answer is taken as one to this request.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "fuzz/DiscoveredDevice.h"
#include "fuzz/FuzzSupport.h"
#include "iolib/wsd_discovery.h"
#include "platform/UuidText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietIolib();
    std::string datagram(reinterpret_cast<const char*>(data), size);

    iolib::core::wsd_discovery wsd;
    wsd.prepare_request();
    const std::string marker = "{relates_to}";
    const std::string id = "urn:uuid:" + UuidText::format(wsd.message_id());
    for (size_t at = datagram.find(marker); at != std::string::npos;
         at = datagram.find(marker, at + id.size())) {
        datagram.replace(at, marker.size(), id);
    }
    iolib::core::discovery_response response{};
    std::list<std::string> texts;
    if (wsd.read_datagram(datagram.data(), static_cast<uint32_t>(datagram.size()), &response, &texts)) {
        sockaddr_in6 sender{};
        sender.sin6_family = AF_INET6;
        sender.sin6_addr = in6addr_loopback;
        fuzz::makeDevice(response, reinterpret_cast<const sockaddr*>(&sender));
    }
    return 0;
}
