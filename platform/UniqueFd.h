// Owns one file descriptor (a socket, an eventfd, a file) and closes it when
// destroyed, unless it was handed on with release(). Movable: a move hands the
// descriptor over and leaves the source empty (-1); assigning or reset() first
// closes the descriptor held.
//
//   UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
//   if (!fd.valid() || ::connect(fd.get(), ...) != 0) return false;  // closed
//   return fd.release();                                             // handed on
//
// Threads: one owner at a time; no locking of its own.
#ifndef ZVTL_PLATFORM_UNIQUEFD_H
#define ZVTL_PLATFORM_UNIQUEFD_H

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes fd; a negative value holds nothing.
    explicit UniqueFd(int fd) : fd_(fd < 0 ? -1 : fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over (-1 when none is held): this object no
    // longer closes it.
    int release();
    // Closes the descriptor held and takes fd instead.
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

#endif
