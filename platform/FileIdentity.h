// The identity of what a path names now: the path with its device, inode,
// size and modification time, or with "-" when nothing can be found there.
// Two equal identities name the same unchanged file or folder, so a cache
// keyed by them sees a file replaced or rewritten in place as a new one.
//
// Threads: a pure function of the file system; any thread.
#ifndef ZVTL_PLATFORM_FILEIDENTITY_H
#define ZVTL_PLATFORM_FILEIDENTITY_H

#include <string>

class FileIdentity {
public:
    static std::string of(const std::string& path);
};

#endif
