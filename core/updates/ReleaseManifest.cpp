/*
 * Turns a JSON body into a checked manifest, then decides whether that manifest offers something
 * newer than what is installed. Reading bounds the size and nesting first, collects the members
 * under one shared `valid` flag, and accepts the result only once its version texts parse. The
 * decision compares versions, turns to the builds on a tie, and only for a newer release passes
 * the address through the caller's function and the notes through the trimming and cutting.
 */
#include "core/updates/ReleaseManifest.h"

#include <array>
#include <cstdint>

#include "core/json/UntrustedJSON.h"
#include "core/updates/ReleaseVersion.h"

namespace nimbrel {

namespace {

// A member's text: absent (nothing, and `valid` kept) or a string; any other type clears `valid`.
std::optional<std::string> optionalText(const nlohmann::json& object, const char* key, bool& valid) {
    const auto member = object.find(key);
    if (member == object.end() || member->is_null()) return std::nullopt;
    if (!member->is_string()) {
        valid = false;
        return std::nullopt;
    }
    return member->get<std::string>();
}

// Writes an integer out as decimal text, so that 118 and "118" give the same build.
std::optional<std::string> buildText(const nlohmann::json& object, bool& valid) {
    const auto member = object.find("build");
    if (member != object.end() && member->is_number_integer()) {
        // The two reads are separate because an unsigned value above the signed 64-bit maximum
        // would not survive the signed one. Such a value, or a negative one such as -5, still
        // becomes text here and is refused later by `versionParts`.
        return member->is_number_unsigned() ? std::to_string(member->get<std::uint64_t>())
                                            : std::to_string(member->get<std::int64_t>());
    }
    std::optional<std::string> text = optionalText(object, "build", valid);
    if (text && text->empty()) return std::nullopt;
    return text;
}

// The length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    // The tests after the first run from the highest lead downwards, so their order matters: 0xE2
    // fails the 0xF0 test and gives 3. A continuation byte would fall through to 2, so callers
    // must stand on a lead byte.
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

// Strips the marker bits from each byte and joins the rest, six bits for every byte after the
// lead: E2 80 A8 gives 0x2000 | 0 | 0x28 = 0x2028. The `length` bytes from `offset` must lie
// within `text`.
char32_t codePointAt(std::string_view text, std::size_t offset, std::size_t length) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[offset + index]); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return (char32_t{byte(0)} & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
        return (char32_t{byte(0)} & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    default:
        return (char32_t{byte(0)} & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 | (byte(3) & 0x3Fu);
    }
}

bool isSpaceOrLineBreak(char32_t c) {
    constexpr std::array<char32_t, 10> others{0x85,   0xA0,   0x1680, 0x2028, 0x2029,
                                              0x202F, 0x205F, 0x3000, 0xFEFF, 0x180E};
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || (c >= 0x2000 && c <= 0x200A)) return true;
    return std::ranges::find(others, c) != others.end();
}

}  // namespace

std::optional<ReleaseManifest> readReleaseManifest(std::string_view body) {
    // Tested before parsing, so an oversized body costs no parse; a body of exactly the maximum
    // size still passes.
    if (body.size() > maximumManifestBytes) return std::nullopt;
    const std::optional<nlohmann::json> document = parseUntrustedJSON(body, maximumManifestNesting);
    if (!document || !document->is_object()) return std::nullopt;
    bool valid = true;
    ReleaseManifest manifest;
    // The reads share `valid`, so one member of a wrong type refuses the whole manifest, even when
    // it is only the release notes.
    const std::optional<std::string> version = optionalText(*document, "version", valid);
    manifest.url = optionalText(*document, "url", valid);
    manifest.build = buildText(*document, valid);
    manifest.releaseNotes = optionalText(*document, "releaseNotes", valid);
    manifest.minimumSystemVersion = optionalText(*document, "minimumSystemVersion", valid);
    // A missing version leaves `valid` set, so it needs its own test. The parsed parts are dropped
    // and the text is kept as sent: "007" stays "007".
    if (!valid || !version || !versionParts(*version)) return std::nullopt;
    if (manifest.build && !versionParts(*manifest.build)) return std::nullopt;
    if (manifest.minimumSystemVersion && !versionParts(*manifest.minimumSystemVersion)) return std::nullopt;
    manifest.version = *version;
    return manifest;
}

std::optional<UpdateRelease> newerRelease(
    const ReleaseManifest& manifest, std::string_view installedVersion, std::string_view installedBuild,
    const std::function<std::string(const std::optional<std::string>&)>& trustedURL) {
    const auto installed = versionParts(installedVersion);
    const auto offered = versionParts(manifest.version);
    if (!installed || !offered) return std::nullopt;
    std::strong_ordering order = compareVersions(*offered, *installed);
    // Offered 1.2 against installed 1.2.0 is a tie, so the builds decide: 119 over 118 is newer,
    // 118 over 118 is not.
    if (order == std::strong_ordering::equal) {
        const auto installedParts = versionParts(installedBuild);
        const auto offeredParts = manifest.build ? versionParts(*manifest.build) : std::nullopt;
        if (!installedParts || !offeredParts) return std::nullopt;
        order = compareVersions(*offeredParts, *installedParts);
    }
    if (order != std::strong_ordering::greater) return std::nullopt;
    return UpdateRelease{
        .version = manifest.version,
        .url = trustedURL(manifest.url),
        .build = manifest.build,
        .releaseNotes = manifest.releaseNotes ? boundedReleaseNotes(*manifest.releaseNotes) : std::nullopt,
        .minimumSystemVersion = manifest.minimumSystemVersion,
    };
}

// Makes two walks by code point: the first finds where the trimmed text starts and ends, the
// second counts from that start up to the limit. For "  ab c " the start is 2 and the end 6, which
// leaves "ab c".
std::optional<std::string> boundedReleaseNotes(std::string_view text) {
    const auto lengthAt = [&](std::size_t offset) {
        // Clipped to the bytes that remain, so that no step carries an offset past the end of the
        // text.
        return std::min(sequenceLength(static_cast<unsigned char>(text[offset])), text.size() - offset);
    };
    std::optional<std::size_t> start;
    std::size_t end = 0;  // just past the last code point that is not a space
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t length = lengthAt(offset);
        if (!isSpaceOrLineBreak(codePointAt(text, offset, length))) {
            // Keeps the first offset found, while `end` moves on with each later code point that
            // is not a space.
            start = start.value_or(offset);
            end = offset + length;
        }
        offset += length;
    }
    if (!start) return std::nullopt;
    std::size_t cut = *start;
    // Steps over whole sequences, so the cut never splits one; 12,000 code points may take up to
    // 48,000 bytes.
    for (std::size_t kept = 0; cut < end && kept < maximumReleaseNotesLength; ++kept)
        cut += lengthAt(cut);
    return std::string(text.substr(*start, cut - *start));
}

}  // namespace nimbrel
