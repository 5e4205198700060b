/*
 * Builds the identity from a single stat call, which follows symbolic links, so a link is
 * described by its target's numbers.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

std::string FileIdentity::of(const std::string& path) {
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return path + "|-";
    }
    return path + "|" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}
