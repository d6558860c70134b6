/*
 * Generates random identifiers, formats them as text and hashes them, treating the sixteen bytes
 * as two 64-bit halves where that is convenient.
 */
#include "core/events/Uuid.h"

#include <cstring>
#include <random>
#include <string_view>

namespace nimbrel {

Uuid Uuid::random() {
    // Each thread seeds its own generator once, so calls need no lock.
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    Bytes bytes{};
    for (std::size_t index = 0; index < 8; ++index) {
        // Most significant byte first: index 0 shifts by 56, index 7 by 0.
        bytes[index] = static_cast<std::uint8_t>(high >> (56 - 8 * index));
        bytes[8 + index] = static_cast<std::uint8_t>(low >> (56 - 8 * index));
    }
    // Only the high four bits are replaced: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Only the top two bits are replaced: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(bytes);
}

std::string Uuid::string() const {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < bytes_.size(); ++index) {
        // Hyphens before these bytes split the 32 digits into 8-4-4-4-12, 36 characters in all.
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text.push_back('-');
        }
        text.push_back(digits[bytes_[index] >> 4]);
        text.push_back(digits[bytes_[index] & 0x0F]);
    }
    return text;
}

}  // namespace nimbrel

std::size_t std::hash<nimbrel::Uuid>::operator()(const nimbrel::Uuid& uuid) const noexcept {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::memcpy(&high, uuid.bytes().data(), sizeof high);
    std::memcpy(&low, uuid.bytes().data() + sizeof high, sizeof low);
    // Multiplying one half first keeps identifiers with equal halves from all cancelling to zero
    // in the XOR.
    return std::hash<std::uint64_t>{}(high ^ (low * 0x9e3779b97f4a7c15ULL));
}
