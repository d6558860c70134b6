// Another process's move at the worst moment, for the launcher's tests, preloaded into the launcher
// (LD_PRELOAD): its first dlopen moves the file $NIMBREL_SWAP_WITH over $NIMBREL_SWAP_MODULE before the
// dynamic linker opens the module, as a move between the launcher's check of the module and its load would.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" [[gnu::visibility("default")]] void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    static bool moved = false;
    const char* const module = getenv("NIMBREL_SWAP_MODULE");
    const char* const replacement = getenv("NIMBREL_SWAP_WITH");
    if (!moved && module != nullptr && replacement != nullptr) {
        moved = true;
        if (rename(replacement, module) != 0) perror("module swap");
    }
    return next(file, mode);
}
