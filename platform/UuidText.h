// UUIDs as 16 bytes in libuuid's layout (the order of the text's digits) and
// as 36-character text without braces. Stateless; any thread.
#ifndef ZVTL_PLATFORM_UUIDTEXT_H
#define ZVTL_PLATFORM_UUIDTEXT_H

#include <string>

class UuidText {
public:
    // Either case; false when the text is not exactly the 36-character form.
    static bool parse(const char* text, unsigned char (&bytes)[16]);
    // A new random UUID.
    static void generate(unsigned char (&bytes)[16]);
    // Lower case.
    static std::string format(const unsigned char (&bytes)[16]);
};

#endif
