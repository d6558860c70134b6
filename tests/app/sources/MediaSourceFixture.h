#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    bool installed = true;
    bool running = true;
    int fetches = 0;
    std::vector<MediaAction> performed;
    int artworkFetches = 0;

    MediaProviderID id() const override { return id_; }
    bool isRunning() const override { return running; }
    bool isInstalled() const override { return installed; }

    MediaCall<MediaFetchResult> fetchSnapshot() override {
        ++fetches;
        if (latency > Duration::zero()) {
            co_await clock_.sleepFor(latency);
        }
        co_return answer;
    }
    MediaCall<MediaActionResult> perform(MediaAction action) override {
        performed.push_back(action);
        if (latency > Duration::zero()) {
            co_await clock_.sleepFor(latency);
        }
        co_return commandResult;
    }
    MediaCall<std::optional<std::string>> fetchArtworkData() override {
        const std::size_t attempt = static_cast<std::size_t>(artworkFetches++);
        co_return attempt < artworkAnswers.size() ? artworkAnswers[attempt] : std::nullopt;
    }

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
                                             DataFetcher dataFetcher) override {
        requestedURLs.push_back(url);
        if (url && std::find(goodURLs.begin(), goodURLs.end(), *url) != goodURLs.end()) {
            co_return picture();
        }
        auto fetch = dataFetcher();
        const std::optional<std::string> bytes = co_await fetch;
        if (!bytes) {
            co_return std::nullopt;
        }
        co_return picture();
    }
    void removeAllCachedImages() override { ++cacheClears; }

    static QImage picture() {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 40));
        return image;
    }
};

struct ReceivedEvents {
    std::vector<HUDEvent> events;
};

inline Task collectEvents(std::shared_ptr<SourceEventStream::Stream> stream, std::shared_ptr<ReceivedEvents> into) {
    while (auto event = co_await stream->next()) {
        into->events.push_back(std::move(*event));
    }
}

inline MediaContent track(MediaContent::Provider provider, std::string key, MediaContent::PlayerState state,
                          std::string title = "Song") {
    return {.provider = provider,
            .state = state,
            .title = std::move(title),
            .artist = "Artist",
            .positionSeconds = 10,
            .durationSeconds = 200,
            .trackKey = std::move(key)};
}

inline MediaFetchResult snapshot(MediaContent content, std::optional<std::string> url = std::nullopt) {
    return MediaFetchResult::snapshot({std::move(content), std::move(url)});
}

// A media source over two fake players on a manual clock and a hand-run main executor.
class MediaSourceFixture : public ::testing::Test {
protected:
    using State = MediaContent::PlayerState;
    static constexpr auto music = MediaContent::Provider::appleMusic;
    static constexpr auto streaming = MediaContent::Provider::spotify;

    MediaSourceFixture() { clock.advance(Duration::seconds(100)); }
    ~MediaSourceFixture() override {
        source->stop();
        main.runUntilIdle();
    }

    void startSource(bool musicEnabled = true, bool streamingEnabled = true) {
        spawn(collectEvents(source->events(), received)).detach();
        source->updateEnabledProviders(musicEnabled, streamingEnabled);
        source->start();
        main.runUntilIdle();
    }
    void advance(Duration delta) {
        clock.advance(delta);
        main.runUntilIdle();
    }
    void advanceMilliseconds(std::int64_t ms) { advance(Duration::milliseconds(ms)); }
    const std::optional<MediaContent>& shown() const { return source->hub().content().value(); }
    std::optional<std::string> shownKey() const { return shown() ? std::optional(shown()->trackKey) : std::nullopt; }
    MediaHub::ActionPhase actionPhase() const { return source->hub().actionPhase().value(); }
    MediaHub::ArtworkPhase artworkPhase() const { return source->hub().artworkPhase().value(); }
    std::size_t announcements() const { return received->events.size(); }

    ManualExecutor main;
    ManualTimeSource clock;
    RecordingWorkspaceClient workspace;
    std::shared_ptr<FakeMediaProvider> musicPlayer =
        std::make_shared<FakeMediaProvider>(MediaProviderID::appleMusic, clock);
    std::shared_ptr<FakeMediaProvider> streamingPlayer =
        std::make_shared<FakeMediaProvider>(MediaProviderID::spotify, clock);
    std::shared_ptr<FakeArtworkLoader> artwork = std::make_shared<FakeArtworkLoader>();
    std::shared_ptr<MediaSource> source = MediaSource::create(
        clock, main, workspace,
        {{MediaProviderID::appleMusic, musicPlayer}, {MediaProviderID::spotify, streamingPlayer}}, artwork);
    std::shared_ptr<ReceivedEvents> received = std::make_shared<ReceivedEvents>();
};

}  // namespace nimbrel::testing_support
