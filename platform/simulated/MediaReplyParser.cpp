/*
 * Turns the text of a metadata reply into a media snapshot or a fetch result. fetchResult()
 * answers the stopped word itself and hands any other text to snapshot(), which trims it, splits
 * it into fields, checks the state and the numbers and only then fills the content. A failed check
 * gives no snapshot, which fetchResult() reports as failed. Optional fields that are missing or
 * empty stay absent and do not spoil the record.
 */
#include "platform/simulated/MediaReplyParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/events/WhitespaceTrimming.h"
#include "platform/simulated/MediaReplyTokens.h"

namespace nimbrel::MediaReplyParser {

namespace {

// Indexes into a split record, in the order the scripts write the fields. The last two have
// neutral names because their meaning depends on the provider.
enum Field : std::size_t {
    state,
    title,
    artist,
    album,
    position,
    duration,
    trackID,
    seventh,
    eighth,
};
// State to track id. A record that ends there is still readable.
constexpr std::size_t requiredFieldCount = 7;

// Every field between separators, empty ones included; none beyond the format's field count.
std::optional<std::vector<std::string_view>> splitFields(std::string_view record) {
    std::vector<std::string_view> fields;
    for (;;) {
        // Tested before each push: a ninth field is accepted, but a separator after it brings the
        // loop back here and the record is refused.
        if (fields.size() == maximumFieldCount) {
            return std::nullopt;
        }
        const auto separator = record.find(MediaReplyTokens::fieldSeparator);
        // Without a further separator the position is npos and substr() takes the whole rest, so a
        // trailing empty field is kept.
        fields.push_back(record.substr(0, separator));
        if (separator == std::string_view::npos) {
            return fields;
        }
        record.remove_prefix(separator + 1);
    }
}

// A decimal number, with "." or "," as its point, spaces and tabs around it; finite and at most
// maximumSeconds. Anything else in the field makes it unreadable.
std::optional<double> seconds(std::string_view field) {
    const auto begin = field.find_first_not_of(" \t");
    // A blank number is unreadable, not zero; a script has to send "0" for a missing duration.
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    std::string text(field.substr(begin, field.find_last_not_of(" \t") + 1 - begin));
    std::ranges::replace(text, ',', '.');
    double value = 0;
    // from_chars ignores the locale and stops at the first character that does not fit, so the end
    // is compared as well: "3,5" is read as 3.5, while "1.234,5" becomes "1.234.5", stops at the
    // second point and is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string_view> optionalField(const std::vector<std::string_view>& fields, Field field) {
    // With 7 fields the indexes end at 6, so both optional fields, 7 and 8, are absent.
    if (fields.size() <= field) {
        return std::nullopt;
    }
    return fields[field];
}

}  // namespace

std::optional<bool> boolean(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    std::string lowered(trimmingWhitespace(*text));
    std::ranges::transform(lowered, lowered.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lowered == "true") {
        return true;
    }
    if (lowered == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<MediaSnapshot> snapshot(std::string_view reply, MediaContent::Provider provider) {
    const std::string_view record = trimmingWhitespace(reply);
    if (record.empty() || record == MediaReplyTokens::stopped) {
        return std::nullopt;
    }
    const auto fields = splitFields(record);
    if (!fields || fields->size() < requiredFieldCount) {
        return std::nullopt;
    }
    MediaSnapshot result;
    MediaContent& content = result.content;
    content.provider = provider;
    if ((*fields)[state] == "playing") {
        content.state = MediaContent::PlayerState::playing;
    } else if ((*fields)[state] == "paused") {
        content.state = MediaContent::PlayerState::paused;
    } else {
        return std::nullopt;
    }
    const auto positionSeconds = seconds((*fields)[position]);
    auto durationSeconds = seconds((*fields)[duration]);
    if (!positionSeconds || !durationSeconds) {
        return std::nullopt;
    }
    // A duration of "214000" becomes 214 here, before the limit is applied, so the limit counts
    // seconds for both providers.
    if (provider == MediaContent::Provider::spotify) {
        *durationSeconds /= 1000;
    }
    if (*positionSeconds > maximumSeconds || *durationSeconds > maximumSeconds) {
        return std::nullopt;
    }
    content.title = (*fields)[title];
    content.artist = (*fields)[artist];
    if (!(*fields)[album].empty()) {
        content.album = std::string((*fields)[album]);
    }
    // A negative position counts as the start of the track, while a duration of zero or less is
    // left absent.
    content.positionSeconds = std::max(*positionSeconds, 0.0);
    if (*durationSeconds > 0) {
        content.durationSeconds = durationSeconds;
    }
    // Without an id, title and artist identify the track, as in "Northbound|The Quiet Coast". The
    // provider in front keeps equal ids of different players apart.
    const std::string trackIdentifier = (*fields)[trackID].empty() ? content.title + "|" + content.artist
                                                                   : std::string((*fields)[trackID]);
    content.trackKey = std::string(rawValue(provider)) + ":" + trackIdentifier;
    switch (provider) {
    case MediaContent::Provider::otherPlayers:
        // A missing, empty or unknown word leaves the flag absent, which is not the same as false.
        content.shuffleEnabled = boolean(optionalField(*fields, seventh));
        content.isFavorited = boolean(optionalField(*fields, eighth));
        break;
    case MediaContent::Provider::spotify:
        if (const auto artwork = optionalField(*fields, seventh); artwork && !artwork->empty()) {
            result.artworkURL = std::string(*artwork);
        }
        content.shuffleEnabled = boolean(optionalField(*fields, eighth));
        break;
    }
    return result;
}

MediaFetchResult fetchResult(std::string_view reply, MediaContent::Provider provider) {
    // Tested before parsing because snapshot() gives none for a stopped player and for an
    // unreadable reply alike, and only here can the two be told apart.
    if (trimmingWhitespace(reply) == MediaReplyTokens::stopped) {
        return MediaFetchResult::stopped();
    }
    if (auto content = snapshot(reply, provider)) {
        return MediaFetchResult::snapshot(std::move(*content));
    }
    return MediaFetchResult::failed();
}

}  // namespace nimbrel::MediaReplyParser
