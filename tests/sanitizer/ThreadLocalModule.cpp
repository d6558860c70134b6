// A library with a block of thread-local storage, opened at run time: the C library hands each thread that
// touches the block one of its own, from malloc.
#include <cstddef>

namespace {
thread_local char block[24];
}  // namespace

extern "C" std::size_t threadLocalBlockSize() {
    return sizeof block;
}

extern "C" char* touchThreadLocalBlock() {
    block[0] = 1;
    return block;
}
