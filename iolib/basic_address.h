// The common part of every address: its family, its text and URL, made lazily
// by make_text and make_url and then kept, and resolve over do_resolve.
//
// Threads: one thread at a time per address.
#ifndef ZVTL_IOLIB_BASIC_ADDRESS_H
#define ZVTL_IOLIB_BASIC_ADDRESS_H

#include <string>
#include <utility>

#include "iolib/address.h"
#include "iolib/endpoint.h"
#include "iolib/hresult.h"

namespace iolib {
namespace impl {

class basic_address : public object<iolib::address> {
public:
    const char* url() override;
    const char* text() override;
    int32_t family() override { return family_; }
    endpoint* resolve(int32_t filter) override;

protected:
    basic_address(int32_t family, std::string text) : family_(family), text_(std::move(text)) {}

    // out receives an endpoint with one reference (an earlier one is released).
    virtual HRESULT do_resolve(int32_t family, const char* text, int32_t filter, ref<endpoint>& out) = 0;
    virtual bool make_text(int32_t family, const char* url, std::string& out) = 0;
    virtual bool make_url(int32_t family, const char* text, std::string& out);

private:
    int32_t family_;
    std::string text_;
    std::string url_;
};

}  // namespace impl
}  // namespace iolib

#endif
