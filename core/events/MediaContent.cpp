/*
 * Compares now-playing snapshots and converts the provider to and from its raw text, which is also
 * its JSON form. Lookup and JSON reading search allMediaProviders, so a provider has to be listed
 * there as well as in the switch.
 */
#include "core/events/MediaContent.h"

#include "core/events/RawValueCoding.h"
#include "core/text/CanonicalText.h"

namespace nimbrel {

bool MediaContent::operator==(const MediaContent& other) const {
    // Positions and lengths compare exactly, so the same track at 10.0 and 10.5 seconds gives two
    // unequal values. An absent length, shuffle or favourite flag equals only another absent one.
    return provider == other.provider && state == other.state && canonicallyEqual(title, other.title) &&
           canonicallyEqual(artist, other.artist) && canonicallyEqualOptional(album, other.album) &&
           positionSeconds == other.positionSeconds && durationSeconds == other.durationSeconds &&
           canonicallyEqual(trackKey, other.trackKey) && shuffleEnabled == other.shuffleEnabled &&
           isFavorited == other.isFavorited;
}

std::string_view rawValue(MediaContent::Provider provider) {
    switch (provider) {
    case MediaContent::Provider::otherPlayers:
        return "appleMusic";
    case MediaContent::Provider::spotify:
        return "spotify";
    }
    return {};
}

std::optional<MediaContent::Provider> mediaProviderFromRawValue(std::string_view text) {
    return caseWithRawValue(allMediaProviders, text);
}

void to_json(nlohmann::json& json, const MediaContent::Provider& provider) {
    rawValueToJson(json, provider);
}

void from_json(const nlohmann::json& json, MediaContent::Provider& provider) {
    provider = rawValueFromJson(json, allMediaProviders, "MediaContent.Provider");
}

}  // namespace nimbrel
