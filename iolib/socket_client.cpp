/*
 * Counts a start when the number of users rises from 0 to 1 and a clean-up when it returns to 0,
 * so two overlapping users give one of each.
 */
#include "iolib/socket_client.h"

namespace iolib {
namespace core {

namespace {

int32_t userCount = 0;
uint32_t startCount = 0;
uint32_t cleanupCount = 0;

}  // namespace

socket_client::socket_client() {
    if (++userCount == 1) {
        ++startCount;
    }
}

socket_client::~socket_client() {
    if (userCount-- == 1) {
        ++cleanupCount;
    }
}

int32_t socket_client::users() {
    return userCount;
}

uint32_t socket_client::starts() {
    return startCount;
}

uint32_t socket_client::cleanups() {
    return cleanupCount;
}

}  // namespace core
}  // namespace iolib
