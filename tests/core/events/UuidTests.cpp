/*
 * Checks random generation, the upper-case hyphenated text form and bytewise equality of Uuid.
 */
#include "core/events/Uuid.h"

#include <unordered_set>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct) {
    std::unordered_set<Uuid> seen;
    for (int index = 0; index < 1000; ++index) {
        const Uuid id = Uuid::random();
        // The high four bits of byte 6 hold the version, and the top two bits of byte 8 hold the
        // variant, binary 10.
        EXPECT_EQ(id.bytes()[6] >> 4, 4);
        EXPECT_EQ(id.bytes()[8] >> 6, 2);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000U);
}

TEST(Uuid, TextFormAndEquality) {
    const Uuid id(
        Uuid::Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
    EXPECT_EQ(id.string(), "01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(Uuid().string(), "00000000-0000-0000-0000-000000000000");

    Uuid::Bytes lastByteDiffers = id.bytes();
    // Turns 0x10 into 0x11, so the two values differ in one bit of the last byte.
    lastByteDiffers[15] ^= 1;
    EXPECT_NE(Uuid(lastByteDiffers), id);
    EXPECT_EQ(Uuid(id.bytes()), id);
}

}  // namespace
}  // namespace nimbrel
