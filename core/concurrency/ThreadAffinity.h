#pragma once

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#include <thread>
#endif

namespace nimbrel {

// Remembers the thread that created its owner. In builds without NDEBUG, check() ends the program with
// a message naming the owner when it is called on any other thread; with NDEBUG it holds nothing and
// check() does nothing. Objects that live on the main thread only call check() at their entry points.
class ThreadAffinity {
public:
#ifdef NDEBUG
    explicit constexpr ThreadAffinity(const char*) noexcept {}
    void check() const noexcept {}
#else
    explicit ThreadAffinity(const char* owner) noexcept : owner_(owner), thread_(std::this_thread::get_id()) {}

    void check() const noexcept {
        if (std::this_thread::get_id() != thread_) {
            std::fprintf(stderr, "%s was used on a thread other than the one that created it\n", owner_);
            std::abort();
        }
    }

private:
    const char* owner_;
    std::thread::id thread_;
#endif
};

}  // namespace nimbrel
