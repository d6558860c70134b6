// The media source's artwork requests: one at a time, retried on the player's schedule, written to
// the hub only while still the newest request of the shown track.
#include <array>
#include <span>
#include <utility>

#include "app/sources/MediaSource.h"
#include "core/media/MediaPlayerNames.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

// Pauses between attempts, not before the first: one entry allows two attempts, the three entries
// below allow four.
constexpr std::array<Duration, 1> streamingRetryDelays{Duration::milliseconds(700)};
constexpr std::array<Duration, 3> musicRetryDelays{Duration::milliseconds(700), Duration::milliseconds(2300),
                                                   Duration::seconds(5)};

// The span points into the constexpr arrays above, which live as long as the program, so a
// coroutine may keep it across its waits.
std::span<const Duration> retryDelays(MediaProviderID provider) {
    if (provider == MediaProviderID::spotify) {
        return streamingRetryDelays;
    }
    return musicRetryDelays;
}

}  // namespace

// Raising the generation voids a request that is still under way: it fails its next
// artworkRequestIsCurrent() check and writes nothing.
void MediaSource::cancelArtworkRequest() {
    ++artworkGeneration_;
    artworkTask_ = TaskHandle();
    requestedArtworkURL_.reset();
}

void MediaSource::requestArtwork(const MediaContent& content, const std::optional<std::string>& url,
                                 MediaProviderID provider) {
    cancelArtworkRequest();
    requestedArtworkURL_ = url;
    // The hub is prepared and the generation raised before the spawn, because the task may run
    // before spawn() returns.
    hub_.beginArtwork(content.trackKey);
    artworkTask_ = spawn(artworkRequest(lifetime_.weak(), timeSource_, artworkLoader_, content.trackKey, url, provider,
                                        artworkGeneration_));
}

// Both tests are needed: the generation tells two requests for the same track apart, the key
// catches a shown track that changed or went away without a new request.
bool MediaSource::artworkRequestIsCurrent(std::uint64_t generation, const std::string& trackKey) const {
    const auto& shown = hub_.content().value();
    return artworkGeneration_ == generation && shown && shown->trackKey == trackKey;
}

Task MediaSource::artworkRequest(WeakReference<MediaSource> owner, TimeSource& timeSource,
                                 std::shared_ptr<MediaArtworkLoader> loader, std::string trackKey,
                                 std::optional<std::string> url, MediaProviderID provider, std::uint64_t generation) {
    const auto stillCurrent = [&owner, &trackKey, generation] {
        const auto source = owner.get();
        return source && source->artworkRequestIsCurrent(generation, trackKey);
    };
    std::optional<QImage> image;
    const std::span<const Duration> delays = retryDelays(provider);
    // One pass more than there are delays. With three delays the attempts start at 0, 0.7, 3 and 8
    // s, plus the time each load takes; the first image ends the loop.
    for (std::size_t attempt = 0; attempt <= delays.size(); ++attempt) {
        if (attempt > 0) {
            co_await timeSource.sleepFor(delays[attempt - 1]);
        }
        // A request overtaken during its pause ends here, before it costs another load.
        if (!stillCurrent()) {
            co_return;
        }
        auto load = loader->artwork(trackKey, url, [owner, provider] { return fetchArtworkData(owner, provider); });
        image = co_await load;
        if (image) {
            break;
        }
    }
    const auto source = owner.get();
    // The last load took time too, so the request is checked again. An image still empty after all
    // attempts is handed on as well, so that the hub learns the outcome.
    if (source && source->artworkRequestIsCurrent(generation, trackKey)) {
        source->finishArtworkRequest(std::move(image), trackKey, provider);
    }
}

void MediaSource::finishArtworkRequest(std::optional<QImage> image, const std::string& trackKey,
                                       MediaProviderID provider) {
    const bool ready = image.has_value();
    hub_.finishArtwork(std::move(image), trackKey);
    AppLogger::sources().info(QStringLiteral("media artwork state=%1 provider=%2")
                                  .arg(ready ? QStringLiteral("ready") : QStringLiteral("unavailable"),
                                       QString::fromLatin1(MediaPlayerNames::logName(provider))));
}

MediaCall<std::optional<std::string>> MediaSource::fetchArtworkData(WeakReference<MediaSource> owner,
                                                                    MediaProviderID provider) {
    // Holds its own share in the player, so the wait below does not depend on the source or its
    // map.
    std::shared_ptr<MediaProvider> player;
    if (const auto source = owner.get()) {
        if (const auto found = source->providers_.find(provider); found != source->providers_.end()) {
            player = found->second;
        }
    }
    if (!player) {
        co_return std::nullopt;
    }
    auto call = player->fetchArtworkData();
    co_return co_await call;
}

}  // namespace nimbrel
