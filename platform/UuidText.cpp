/*
 * Passes each call on to libuuid, with a null text refused before the library could read it.
 */
#include "platform/UuidText.h"

#include <uuid/uuid.h>

bool UuidText::parse(const char* text, unsigned char (&bytes)[16]) {
    return text != nullptr && ::uuid_parse(text, bytes) == 0;
}

std::string UuidText::format(const unsigned char (&bytes)[16]) {
    // 36 characters and the terminating null.
    char buffer[37] = {};
    ::uuid_unparse_lower(bytes, buffer);
    return buffer;
}

void UuidText::generate(unsigned char (&bytes)[16]) {
    ::uuid_generate(bytes);
}
