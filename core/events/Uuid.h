#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace nimbrel {

// A 128-bit universally unique identifier. Values compare by all sixteen bytes.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier, all bytes zero.
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A fresh random (version 4) identifier.
    static Uuid random();

    constexpr const Bytes& bytes() const { return bytes_; }
    // The text form: 8-4-4-4-12 upper-case hexadecimal digits.
    std::string string() const;

    constexpr bool operator==(const Uuid&) const = default;

private:
    Bytes bytes_{};
};

}  // namespace nimbrel

template <>
struct std::hash<nimbrel::Uuid> {
    std::size_t operator()(const nimbrel::Uuid& uuid) const noexcept;
};
