// Test code that uses a header's inline function the library under test uses too, and then has the library
// read a misaligned record through it. The test code's copy of the function comes first on the link line,
// so the linker keeps that one: the read must still be reported (or trapped), whatever flags test code takes.
// Exits 0 only when the misaligned read went unchecked.
#include <cstdio>

#include "HeaderCheckedAccess.h"

int testRead(const char* bytes) {
    return headerCheckedRead(bytes) + 1;
}

int main() {
    alignas(HeaderCheckedRecord) char bytes[2 * sizeof(HeaderCheckedRecord)] = {};
    std::printf("%d %d\n", testRead(bytes), libraryRead(bytes + 1));
    std::printf("the misaligned read went unchecked\n");
    return 0;
}
