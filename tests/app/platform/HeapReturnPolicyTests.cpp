// The heap gives large blocks back to the system as soon as they are freed, even after larger ones came
// and went.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include <malloc.h>

#include "platform/unix/HeapReturnPolicy.h"

namespace nimbrel {
namespace {

// The bytes in blocks that have mappings of their own now.
std::size_t mappedBytes() {
    return mallinfo2().hblkhd;
}

TEST(HeapReturnPolicyTest, ALargeBlockAfterALargerOneIsMappedAndReturnedWhenFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator takes the C library's place";
#endif
    HeapReturnPolicy::apply();
    constexpr std::size_t burst = std::size_t{16} << 20;
    constexpr std::size_t later = std::size_t{4} << 20;
    // Left to itself, the library would take blocks below the burst's size from the heap after this.
    void* const first = std::malloc(burst);
    ASSERT_NE(first, nullptr);
    std::free(first);

    const std::size_t before = mappedBytes();
    void* const second = std::malloc(later);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(mappedBytes(), before + later);
    std::free(second);
    EXPECT_EQ(mappedBytes(), before);
}

}  // namespace
}  // namespace nimbrel
