#include "platform/unix/HeapReturnPolicy.h"

#include <malloc.h>

namespace nimbrel::HeapReturnPolicy {

void apply() {
    // Setting the size at all ends its raising, and with it the raising of how much free space the top
    // of the heap keeps before it is returned.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(mappedBlockSize));
}

void returnFreePages() {
    malloc_trim(0);
}

}  // namespace nimbrel::HeapReturnPolicy
