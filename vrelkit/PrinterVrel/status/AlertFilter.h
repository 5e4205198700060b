// The alert list's filter: a regular expression that must match a whole
// alert full name. PCRE2's interpreter (8-bit, no JIT) runs it, anchored at
// both ends, with ECMAScript's \u and \x escapes (PCRE2_ALT_BSUX), a match
// limit of 10^6 and a heap limit of 8 MiB: its backtracking lives on the
// heap, so no expression or name can exhaust a thread's stack.
//
//   AlertFilter filter(".*Ink.*");
//   if (!filter.compiled()) log(filter.error());
//   AlertFilter::Match m = filter.match(fullName);   // m.error set on a hit limit
//
// Threads: one thread at a time (the object holds the match data).
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTFILTER_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTFILTER_H

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>

namespace Tolvane {

class AlertFilter {
public:
    struct Match {
        bool matched = false;
        std::string error;  // PCRE2's message when matching failed
    };

    explicit AlertFilter(const std::string& pattern);

    bool compiled() const { return code_ != nullptr; }
    // PCRE2's message when the pattern did not compile.
    const std::string& error() const { return error_; }
    Match match(const std::string& text);

private:
    struct CodeDeleter {
        void operator()(pcre2_code* p) const { pcre2_code_free(p); }
    };
    struct ContextDeleter {
        void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
    };
    struct DataDeleter {
        void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
    };

    std::unique_ptr<pcre2_code, CodeDeleter> code_;
    std::unique_ptr<pcre2_match_context, ContextDeleter> context_;
    std::unique_ptr<pcre2_match_data, DataDeleter> data_;
    std::string error_;
};

}  // namespace Tolvane

#endif
