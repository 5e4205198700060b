// The counted-object model of the I/O library.
//
// A new object starts with count 0. Whoever keeps a pointer calls addref;
// release at 0 destroys the object. A function that creates an object hands
// it out with count 0, so the receiver that stores it adds the first
// reference; an object nobody stores is destroyed by the first release after
// a temporary addref. ref<T> holds one reference for a scope.
//
//   iolib::ref<iolib::address> address(iolib::create_address(iolib::af_inet, "192.0.2.1"));
//   if (address) puts(address->text());
//
// Threads: counts are plain integers; an object is used by one thread at a
// time.
#ifndef ZVTL_IOLIB_REFCOUNT_H
#define ZVTL_IOLIB_REFCOUNT_H

#include <cstdint>
#include <utility>

namespace iolib {

class refcount {
public:
    virtual uint32_t addref() = 0;
    virtual uint32_t release() = 0;

protected:
    ~refcount() = default;
};

namespace impl {

// Every counted object destroys itself through this base.
class refcounted {
public:
    virtual ~refcounted() = default;
};

class object_debug {};

// Implements addref and release of interface T over one count.
template <class T>
class object : public T, public refcounted, private object_debug {
public:
    uint32_t addref() override { return ++count_; }
    uint32_t release() override {
        const uint32_t left = --count_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    object() = default;
    object(const object&) = delete;
    object& operator=(const object&) = delete;

private:
    uint32_t count_ = 0;
};

// An object without a count of its own: its addref and release act on the
// object that owns it and outlives it.
template <class T, class Owner>
class aggregated : public T {
public:
    explicit aggregated(Owner& owner) : owner_(owner) {}
    uint32_t addref() override { return owner_.addref(); }
    uint32_t release() override { return owner_.release(); }

protected:
    Owner& owner() const { return owner_; }

private:
    Owner& owner_;
};

}  // namespace impl

// One reference held for the holder's life.
template <class T>
class ref {
public:
    ref() = default;
    // Takes a reference on a pointer that the caller does not count for.
    explicit ref(T* object) : object_(object) {
        if (object_ != nullptr) {
            object_->addref();
        }
    }
    ref(const ref& other) : ref(other.object_) {}
    ref(ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ref& operator=(ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ref() {
        if (object_ != nullptr) {
            object_->release();
        }
    }

    // Takes over a reference that the caller already holds.
    static ref adopt(T* object) {
        ref result;
        result.object_ = object;
        return result;
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(object_, nullptr); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace iolib

#endif
