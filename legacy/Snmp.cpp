/*
 * Carries get requests to an agent through net-snmp and copies the answers into the document's own
 * value types. The constructor starts the library, the first get opens the handle, and later gets
 * reuse it until the destructor closes it. Each get builds a net-snmp request from the bindings,
 * waits for the answer, and either records the agent's error or replaces the bindings with copies.
 * No net-snmp memory outlives the call, because copyBinding turns each value into numbers or
 * strings first.
 */
#include "legacy/Snmp.h"

// net-snmp wants its configuration header first.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace Snmp_pp {

namespace {

// Concurrent first callers wait in call_once until the start-up has finished, so none can use a
// half-started library. The options have to be set before init_snmp, which acts on them.
void startLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_LOAD_HOST_FILES, 1);
        // No MIB files: identifiers are always given as numbers. No flag
        // covers the module list, which comes from the environment.
        netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIBDIRS, "");
        setenv("MIBS", "", 1);
        // No flag keeps the start-up from making folders in the persistent
        // directory: give it a private one for the time of the start-up. The
        // folder it makes there is made first, because net-snmp reports each
        // folder it creates on the client's standard error.
        std::string pattern = (std::filesystem::temp_directory_path() / "zvtlhost-snmp-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so from here on pattern is the real folder's
        // path. If it fails, the start-up still runs, with net-snmp's usual persistent directory.
        const bool privateDir = mkdtemp(&pattern[0]) != nullptr;
        if (privateDir) {
            std::error_code ignored;
            std::filesystem::create_directory(pattern + "/cert_indexes", ignored);
            netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, pattern.c_str());
        }
        init_snmp("zvtlhost");
        if (privateDir) {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
        }
    });
}

// net-snmp keeps these 32-bit values in a long. The mask drops whatever lies above bit 31, so a
// long holding -1 prints as 4294967295 and not as a negative or 64-bit number.
std::string unsignedText(const netsnmp_variable_list* var) {
    return var->val.integer != nullptr
               ? std::to_string(static_cast<unsigned long>(*var->val.integer) & 0xFFFFFFFFul)
               : std::string();
}

// One binding of the answer, copied out of net-snmp's list.
Vb copyBinding(const netsnmp_variable_list* var) {
    std::string dotted;
    for (size_t i = 0; i < var->name_length; ++i) {
        if (i > 0) {
            dotted += '.';
        }
        dotted += std::to_string(static_cast<unsigned long>(var->name[i]));
    }
    Vb vb{Oid(dotted)};
    // The members of val are pointers in one union, so val.string reaches the content bytes
    // whatever the type is. The length comes from val_len, which keeps zero bytes inside the
    // value.
    const std::string bytes = var->val.string != nullptr
                                  ? std::string(reinterpret_cast<const char*>(var->val.string), var->val_len)
                                  : std::string();
    switch (var->type) {
        case ASN_INTEGER:
            if (var->val.integer != nullptr) {
                vb.set_integer(static_cast<int32_t>(*var->val.integer));
            }
            break;
        case ASN_OCTET_STR:
            vb.set_octets(bytes);
            break;
        // The binding keeps its identifier and stays without a value, so has_value is false for
        // it.
        case ASN_NULL:
            break;
        case ASN_COUNTER:
        case ASN_GAUGE:
        case ASN_TIMETICKS:
            vb.set_other(static_cast<uint8_t>(var->type), unsignedText(var));
            break;
        case ASN_IPADDRESS:
            if (var->val_len == 4) {
                vb.set_other(ASN_IPADDRESS, std::to_string(var->val.string[0]) + "." +
                                                std::to_string(var->val.string[1]) + "." +
                                                std::to_string(var->val.string[2]) + "." +
                                                std::to_string(var->val.string[3]));
            } else {
                vb.set_other(ASN_IPADDRESS, Vb::hexRendering(bytes));
            }
            break;
        case ASN_OBJECT_ID: {
            std::string text;
            // val_len counts bytes, not arcs: with an 8-byte oid, 80 bytes are 10 arcs.
            const size_t arcs = var->val_len / sizeof(oid);
            for (size_t i = 0; i < arcs; ++i) {
                if (i > 0) {
                    text += '.';
                }
                text += std::to_string(static_cast<unsigned long>(var->val.objid[i]));
            }
            vb.set_other(ASN_OBJECT_ID, text);
            break;
        }
        case ASN_COUNTER64:
            if (var->val.counter64 != nullptr) {
                // Each half sits in a long that may be wider than 32 bits, so both are masked
                // before they are joined. High 1 and low 5 give 4294967296 + 5 = 4294967301.
                const uint64_t value =
                    (static_cast<uint64_t>(var->val.counter64->high & 0xFFFFFFFFul) << 32) |
                    (var->val.counter64->low & 0xFFFFFFFFul);
                vb.set_other(ASN_COUNTER64, std::to_string(value));
            }
            break;
        default:
            // An unlisted type keeps its tag and shows its content as hex. With no content the
            // text is empty, yet has_value is true because the tag is not 0.
            vb.set_other(static_cast<uint8_t>(var->type), Vb::hexRendering(bytes));
            break;
    }
    return vb;
}

// Lets a unique_ptr free the answer on every way out of get.
struct PduDeleter {
    void operator()(netsnmp_pdu* pdu) const { snmp_free_pdu(pdu); }
};

}  // namespace

// No socket is opened here and status is set to success; problems with the peer first show in get.
// The ipv6 flag is only stored, since open takes the transport from the target's peer name.
Snmp::Snmp(int32_t& status, bool ipv6) : ipv6_(ipv6) {
    startLibrary();
    status = SNMP_CLASS_SUCCESS;
}

Snmp::~Snmp() {
    if (session_ != nullptr) {
        snmp_sess_close(session_);
    }
}

// Once a handle exists it is kept whatever target is passed, so a changed address, community or
// time-out has no effect on an open channel. A failed open leaves session_ null, and the next get
// tries again.
bool Snmp::open(const CTarget& target) {
    if (session_ != nullptr) {
        return true;
    }
    netsnmp_session settings;
    // Fills in the library's defaults first, so that the fields not assigned below are defined.
    snmp_sess_init(&settings);
    std::string peer = target.get_address().peerName();
    std::string community = target.get_readcommunity();
    settings.version = SNMP_VERSION_1;
    // settings only points into peer and community, so both strings must live until snmp_sess_open
    // has made its own copies.
    settings.peername = &peer[0];
    settings.community = reinterpret_cast<u_char*>(&community[0]);
    settings.community_len = community.size();
    settings.retries = target.get_retry();
    const uint64_t hundredths = target.get_timeout();
    // net-snmp takes microseconds: 25 hundredths become 250000. Capping the factor at LONG_MAX /
    // 10000 keeps the product from overflowing a long.
    const uint64_t most = static_cast<uint64_t>(LONG_MAX / 10000);
    settings.timeout = static_cast<long>((hundredths < most ? hundredths : most) * 10000);
    session_ = snmp_sess_open(&settings);
    // The copy net-snmp made holds the community; ours goes now.
    std::fill(community.begin(), community.end(), '\0');
    return session_ != nullptr;
}

int32_t Snmp::get(Pdu& pdu, const CTarget& target) {
    // Clears the error of an earlier request, so a failure without an agent error leaves status
    // and index at 0. The bindings are replaced only on success; after a failure pdu still holds
    // those that were to be sent.
    pdu.set_error(0, 0);
    if (!target.get_address().valid()) {
        return SNMP_CLASS_INVALID_ADDRESS;
    }
    if (!open(target)) {
        return SNMP_CLASS_RESOURCE_UNAVAIL;
    }
    netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
    if (request == nullptr) {
        return SNMP_CLASS_RESOURCE_UNAVAIL;
    }
    for (const Vb& vb : pdu.vbs()) {
        std::vector<oid> name(vb.get_oid().arcs().begin(), vb.get_oid().arcs().end());
        // One identifier without arcs, or one net-snmp refuses, fails the whole request before
        // anything is sent. Up to the send the request belongs to this method, so it is freed
        // here.
        if (name.empty() || snmp_add_null_var(request, name.data(), name.size()) == nullptr) {
            snmp_free_pdu(request);
            return SNMP_CLASS_INTERNAL_ERROR;
        }
    }
    netsnmp_pdu* answer = nullptr;
    // The request is freed by net-snmp in every case.
    const int status = snmp_sess_synch_response(session_, request, &answer);
    std::unique_ptr<netsnmp_pdu, PduDeleter> response(answer);
    if (status == STAT_TIMEOUT) {
        return SNMP_CLASS_TIMEOUT;
    }
    if (status != STAT_SUCCESS || !response) {
        return SNMP_CLASS_ERROR;
    }
    if (response->errstat != SNMP_ERR_NOERROR) {
        const long errstat = response->errstat;
        // The agent's status is passed through when it fits: 2 is returned as 2, for which
        // error_msg gives "Variable does not exist". A negative or oversized status becomes
        // SNMP_CLASS_ERROR, so it cannot be mistaken for success.
        const int32_t result =
            errstat > 0 && errstat <= INT32_MAX ? static_cast<int32_t>(errstat) : SNMP_CLASS_ERROR;
        const long index = response->errindex;
        // The index counts bindings from 1; 0 stands for none named and also replaces an index out
        // of range.
        pdu.set_error(result, index >= 0 && index <= INT32_MAX ? static_cast<int32_t>(index) : 0);
        return result;
    }
    std::vector<Vb> bindings;
    for (const netsnmp_variable_list* var = response->variables; var != nullptr; var = var->next_variable) {
        bindings.push_back(copyBinding(var));
    }
    pdu.set_vbs(std::move(bindings));
    return SNMP_CLASS_SUCCESS;
}

// Starts the library itself, because it is static and may run before any Snmp object exists.
// Whenever a net-snmp step fails, the result is a binding with the identifier but no value.
Vb Snmp::binding(const Oid& id, uint8_t type, const std::string& value) {
    startLibrary();
    std::vector<oid> name(id.arcs().begin(), id.arcs().end());
    // The structure must come zeroed from calloc: snmp_free_var releases the pointers inside it
    // and then the structure itself with free.
    std::unique_ptr<netsnmp_variable_list, decltype(&snmp_free_var)> var(
        static_cast<netsnmp_variable_list*>(calloc(1, sizeof(netsnmp_variable_list))), &snmp_free_var);
    if (!var || snmp_set_var_objid(var.get(), name.data(), name.size()) != 0) {
        return Vb(id);
    }
    if (snmp_set_var_typed_value(var.get(), type, value.data(), value.size()) != 0) {
        return Vb(id);
    }
    return copyBinding(var.get());
}

std::string Snmp::error_msg(int32_t status) {
    static const char* const agentErrors[] = {"SNMP: Success",
                                              "SNMP: Response PDU Too Big",
                                              "SNMP: Variable does not exist",
                                              "SNMP: Cannot modify variable: Bad Value",
                                              "SNMP: Cannot modify object, Read Only",
                                              "SNMP: Cannot perform operation, General Error",
                                              "SNMP: Cannot access variable, No Access",
                                              "SNMP: Cannot create/modify variable, Wrong Type",
                                              "SNMP: Cannot create/set variable, Wrong Length",
                                              "SNMP: Cannot create/set variable, Wrong Encoding",
                                              "SNMP: Cannot create/set variable, Wrong Value",
                                              "SNMP: Cannot create variable, Creation Not Allowed",
                                              "SNMP: Cannot create/set variable, Inconsistent Value",
                                              "SNMP: Cannot create/set variable, Resource Unavailable",
                                              "SNMP: Cannot create/set variable, Commit Failed",
                                              "SNMP: Cannot create/set variable, Undo Failed",
                                              "SNMP: Cannot perform operation, Authorization Error",
                                              "SNMP: Cannot create/set variable, Not Writable",
                                              "SNMP: Cannot create variable, Inconsistent Name"};
    // The table has entries 0 to 18, so this test and the next one keep the index inside it.
    if (status > 18) {
        return "SNMP: Unknown Error Status";
    }
    if (status >= 0) {
        return agentErrors[status];
    }
    // Below -24 the text is "Unknown error code"; an unlisted status from -24 to -1, such as -4,
    // reaches the default of the switch instead.
    if (status < -24) {
        return "Unknown error code";
    }
    switch (status) {
        case SNMP_CLASS_ERROR:
            return "SNMP++: Operation failure";
        case SNMP_CLASS_RESOURCE_UNAVAIL:
            return "SNMP++: Resource unavailable";
        case SNMP_CLASS_INTERNAL_ERROR:
            return "SNMP++: Internal error";
        case SNMP_CLASS_TIMEOUT:
            return "SNMP++: SNMP request timed out";
        case SNMP_CLASS_INVALID_ADDRESS:
            return "SNMP++: Invalid address";
        default:
            return "SNMP++: Unknown error";
    }
}

}  // namespace Snmp_pp
