// A gSOAP plugin that rewrites the User-Agent header of every request to
// "<value> (<runtime's own value>)" and passes every other header line to the
// hook that was installed before it.
//
// Threads: lives in one runtime context and runs on the thread using it.
#ifndef ZVTL_WS_USERAGENTOVERRIDE_H
#define ZVTL_WS_USERAGENTOVERRIDE_H

#include <string>

struct soap;
struct soap_plugin;

class UserAgentOverride {
public:
    static const char kPluginId[];

    // Registers the plugin on the context with its own copy of value.
    static int registerOn(struct soap* soap, const std::string& value);

private:
    using PostHeaderHook = int (*)(struct soap*, const char*, const char*);

    UserAgentOverride(std::string value, PostHeaderHook previous)
        : value_(std::move(value)), previous_(previous) {}

    static int create(struct soap* soap, struct soap_plugin* plugin, void* arg);
    static int copy(struct soap* soap, struct soap_plugin* dst, struct soap_plugin* src);
    static void destroy(struct soap* soap, struct soap_plugin* plugin);
    static int postHeader(struct soap* soap, const char* key, const char* value);

    std::string value_;
    PostHeaderHook previous_;
};

#endif
