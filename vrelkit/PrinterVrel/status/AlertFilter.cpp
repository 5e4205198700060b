/*
 * Compiles one pattern on construction and matches one text per call, turning PCRE2's numeric
 * codes into messages. A failed construction leaves code_ null and keeps its message in error_,
 * which match then returns without running anything. An error during matching goes into that
 * call's result only, so the next call starts afresh.
 */
#include "vrelkit/PrinterVrel/status/AlertFilter.h"

namespace Tolvane {

namespace {

constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kHeapLimitKiB = 8 * 1024;

std::string messageOf(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    // A negative length means that PCRE2 has no text for the code or that the text was cut, so the
    // bare number is reported.
    return n < 0 ? "PCRE2 error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buffer), n);
}

}  // namespace

AlertFilter::AlertFilter(const std::string& pattern) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_ALT_BSUX, &code, &offset, nullptr));
    if (code_ == nullptr) {
        error_ = messageOf(code);
        return;
    }
    context_.reset(pcre2_match_context_create(nullptr));
    data_.reset(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
    if (context_ == nullptr || data_ == nullptr) {
        // Dropping the code makes compiled() false, so match never runs with a null context or
        // null match data.
        code_.reset();
        error_ = messageOf(PCRE2_ERROR_NOMEMORY);
        return;
    }
    pcre2_set_match_limit(context_.get(), kMatchLimit);
    pcre2_set_heap_limit(context_.get(), kHeapLimitKiB);
}

AlertFilter::Match AlertFilter::match(const std::string& text) {
    Match result;
    if (code_ == nullptr) {
        result.error = error_;
        return result;
    }
    const int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                               data_.get(), context_.get());
    if (rc >= 0) {
        result.matched = true;
    } else if (rc != PCRE2_ERROR_NOMATCH) {
        // A plain mismatch leaves both fields at their defaults; other negative codes, such as a
        // hit limit, become an error.
        result.error = messageOf(rc);
    }
    return result;
}

}  // namespace Tolvane
