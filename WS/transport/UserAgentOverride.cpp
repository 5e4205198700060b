/*
 * Puts a hook in front of the runtime's header-posting hook and wraps the User-Agent value on its
 * way out: with "Client" registered, a runtime value of "gSOAP" is sent as "Client (gSOAP)". The
 * plugin data carries the text and the earlier hook, and postHeader finds it again through the
 * plugin id.
 */
#include "WS/transport/UserAgentOverride.h"

#include <strings.h>

#include "stdsoap2.h"

const char UserAgentOverride::kPluginId[] = "USER_AGENT_OVERRIDER";

int UserAgentOverride::registerOn(struct soap* soap, const std::string& value) {
    std::string copyOfValue = value;
    return soap_register_plugin_arg(soap, &UserAgentOverride::create, &copyOfValue);
}

int UserAgentOverride::create(struct soap* soap, struct soap_plugin* plugin, void* arg) {
    const std::string& value = *static_cast<std::string*>(arg);
    plugin->id = kPluginId;
    // The earlier hook must be read before postHeader replaces it below; otherwise previous_ would
    // be postHeader itself and other headers would recurse without end.
    plugin->data = new UserAgentOverride(value, soap->fposthdr);
    plugin->fcopy = &UserAgentOverride::copy;
    plugin->fdelete = &UserAgentOverride::destroy;
    soap->fposthdr = &UserAgentOverride::postHeader;
    return SOAP_OK;
}

int UserAgentOverride::copy(struct soap*, struct soap_plugin* dst, struct soap_plugin* src) {
    const auto* original = static_cast<const UserAgentOverride*>(src->data);
    // A copied context gets its own object, so that each context's destroy() deletes a different
    // one.
    dst->data = new UserAgentOverride(original->value_, original->previous_);
    return SOAP_OK;
}

void UserAgentOverride::destroy(struct soap*, struct soap_plugin* plugin) {
    delete static_cast<UserAgentOverride*>(plugin->data);
    plugin->data = nullptr;
}

int UserAgentOverride::postHeader(struct soap* soap, const char* key, const char* value) {
    auto* self = static_cast<UserAgentOverride*>(soap_lookup_plugin(soap, kPluginId));
    if (self == nullptr) {
        return SOAP_PLUGIN_ERROR;
    }
    if (key != nullptr && value != nullptr && strcasecmp(key, "User-Agent") == 0) {
        // A non-zero result stops the chain, so nothing more is sent after a failed piece.
        if (soap_send(soap, "User-Agent") || soap_send(soap, ": ") || soap_send(soap, self->value_.c_str()) ||
            soap_send(soap, " (") || soap_send(soap, value) || soap_send(soap, ")\r\n")) {
            return soap->error;
        }
        return SOAP_OK;
    }
    return self->previous_(soap, key, value);
}
