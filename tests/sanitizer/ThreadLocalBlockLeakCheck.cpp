// Opens ThreadLocalModule, places this thread's block of it 16 bytes into a page (where a block of one
// allocator's size class starts when its chunk starts the page) and ends, so that the leak check at the
// end scans the threads with that block in place. Exits 0 when the leak check ran to its end; 2 when the
// block could not be placed there.
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// What this program allocates stays reachable from here, so the leak check finds nothing.
std::array<void*, 100000> held{};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <thread-local module>\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto blockSize = reinterpret_cast<std::size_t (*)()>(dlsym(module, "threadLocalBlockSize"));
    auto touch = reinterpret_cast<char* (*)()>(dlsym(module, "touchThreadLocalBlock"));
    if (blockSize == nullptr || touch == nullptr) {
        std::fprintf(stderr, "the module lacks its functions\n");
        return 2;
    }
    // The allocator hands out a thread's chunks of one size class one after another: allocate until the
    // next chunk's block would lie 16 bytes into a page, then let the C library allocate this thread's block.
    const std::size_t size = blockSize();
    std::uintptr_t last = 0;
    for (auto& slot : held) {
        slot = std::malloc(size);
        const auto next = reinterpret_cast<std::uintptr_t>(slot);
        if (last != 0 && next > last && (2 * next - last) % 4096 == 16) {
            last = next;
            break;
        }
        last = next;
    }
    const auto block = reinterpret_cast<std::uintptr_t>(touch());
    if (block % 4096 != 16) {
        std::fprintf(stderr, "the block lies at %#lx, not 16 bytes into a page (the last chunk at %#lx)\n",
                     static_cast<unsigned long>(block), static_cast<unsigned long>(last));
        return 2;
    }
    return 0;
}
