// Where the test peers' address lock files are: the host's folder, which
// scripts/demo.sh takes too, or one of the test process's own when the test
// launcher gave it a network namespace of its own (ZVTL_PEER_LOCK_DIR); the
// folder is made when missing.
#ifndef ZVTL_TESTS_SUPPORT_PEERLOCKDIR_H
#define ZVTL_TESTS_SUPPORT_PEERLOCKDIR_H

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string peerLockDir() {
    const char* own = std::getenv("ZVTL_PEER_LOCK_DIR");
    const std::string dir = own != nullptr && *own != '\0' ? own : "/tmp/zvtl-fakeprinter-locks";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

#endif
