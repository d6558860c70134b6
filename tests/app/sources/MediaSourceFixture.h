#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "app/sources/MediaSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel::testing_support {

// A player that answers what the test set, after `latency` on the manual clock, and counts its calls.
class FakeMediaProvider final : public MediaProvider {
public:
    FakeMediaProvider(MediaProviderID id, ManualTimeSource& clock) : id_(id), clock_(clock) {}

    MediaFetchResult answer = MediaFetchResult::notRunning();
    MediaActionResult commandResult = MediaActionResult::success;
    // Artwork bytes per attempt; attempts past the list yield none.
    std::vector<std::optional<std::string>> artworkAnswers;
    Duration latency = Duration::zero();
    MediaPlayerPresence knownPresence = MediaPlayerPresence::running;
    std::optional<std::string> ownName;
    std::optional<std::string> application;
    int fetches = 0;
    std::vector<MediaAction> performed;
    int artworkFetches = 0;

    MediaProviderID id() const override;
    MediaPlayerPresence presence() const override { return knownPresence; }
    std::optional<std::string> identity() const override { return ownName; }
    std::optional<std::string> applicationID() const override { return application; }
    MediaCall<MediaFetchResult> fetchSnapshot() override;
    MediaCall<MediaActionResult> perform(MediaAction action) override;
    MediaCall<std::optional<std::string>> fetchArtworkData() override;

private:
    MediaProviderID id_;
    ManualTimeSource& clock_;
};

// An artwork cache stand-in: a URL gives a picture when the test listed it; otherwise the player's
// bytes, when there are any, make a 2 × 2 picture.
class FakeArtworkLoader final : public MediaArtworkLoader {
public:
    std::vector<std::string> goodURLs;
    std::vector<std::optional<std::string>> requestedURLs;
    int cacheClears = 0;

    MediaCall<std::optional<QImage>> artwork(std::string, std::optional<std::string> url,
                                             DataFetcher dataFetcher) override;
    void removeAllCachedImages() override;

    static QImage picture();
};

struct ReceivedEvents {
    std::vector<HUDEvent> events;
};

Task collectEvents(std::shared_ptr<SourceEventStream::Stream> stream, std::shared_ptr<ReceivedEvents> into);

MediaContent track(MediaContent::Provider provider, std::string key, MediaContent::PlayerState state,
                   std::string title = "Song");

MediaFetchResult snapshot(MediaContent content, std::optional<std::string> url = std::nullopt);

// A media source over two fake players on a manual clock and a hand-run main executor.
class MediaSourceFixture : public ::testing::Test {
protected:
    using State = MediaContent::PlayerState;
    static constexpr auto music = MediaContent::Provider::otherPlayers;
    static constexpr auto streaming = MediaContent::Provider::spotify;

    MediaSourceFixture();
    ~MediaSourceFixture() override;

    void startSource(bool musicEnabled = true, bool streamingEnabled = true);
    void advance(Duration delta);
    void advanceMilliseconds(std::int64_t ms);
    const std::optional<MediaContent>& shown() const;
    std::optional<std::string> shownKey() const;
    MediaHub::ActionPhase actionPhase() const;
    MediaHub::ArtworkPhase artworkPhase() const;
    std::size_t announcements() const;

    ManualExecutor main;
    ManualTimeSource clock;
    RecordingWorkspaceClient workspace;
    std::shared_ptr<FakeMediaProvider> musicPlayer;
    std::shared_ptr<FakeMediaProvider> streamingPlayer;
    std::shared_ptr<FakeArtworkLoader> artwork;
    std::shared_ptr<MediaSource> source;
    std::shared_ptr<ReceivedEvents> received;
};

}  // namespace nimbrel::testing_support
