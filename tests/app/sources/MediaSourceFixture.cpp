/*
 * Drives a real media source over two scripted players and a scripted artwork loader, with time
 * and the main executor moved by hand. Tests set the fakes' public fields; the fakes' coroutines
 * read them as they answer, and note the fetches and commands they get. startSource() subscribes
 * to the source's events, switches the players and starts the source; advance() then moves the
 * clock that the source and the players share and runs what became due. The remaining helpers read
 * the current state.
 */
#include "tests/app/sources/MediaSourceFixture.h"

#include <algorithm>
#include <utility>

#include <QColor>

namespace nimbrel::testing_support {

MediaProviderID FakeMediaProvider::id() const {
    return id_;
}

// The call is counted at once but `answer` is read after the latency, so a test that changes it
// meanwhile gets the new one.
MediaCall<MediaFetchResult> FakeMediaProvider::fetchSnapshot() {
    ++fetches;
    if (latency > Duration::zero()) {
        co_await clock_.sleepFor(latency);
    }
    co_return answer;
}

MediaCall<MediaActionResult> FakeMediaProvider::perform(MediaAction action) {
    performed.push_back(action);
    if (latency > Duration::zero()) {
        co_await clock_.sleepFor(latency);
    }
    co_return commandResult;
}

// The count runs on over tracks and restarts, so `artworkAnswers` is indexed by the player's total
// of fetches. `latency` doesn't apply here.
MediaCall<std::optional<std::string>> FakeMediaProvider::fetchArtworkData() {
    const std::size_t attempt = static_cast<std::size_t>(artworkFetches++);
    co_return attempt < artworkAnswers.size() ? artworkAnswers[attempt] : std::nullopt;
}

MediaCall<std::optional<QImage>> FakeArtworkLoader::artwork(std::string, std::optional<std::string> url,
                                                            DataFetcher dataFetcher) {
    // Requests without an address are recorded as well. A listed address answers without asking
    // the player for bytes.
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

void FakeArtworkLoader::removeAllCachedImages() {
    ++cacheClears;
}

QImage FakeArtworkLoader::picture() {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    return image;
}

// Taking both pointers by value keeps the stream and the list alive in the detached task until the
// stream ends.
Task collectEvents(std::shared_ptr<SourceEventStream::Stream> stream, std::shared_ptr<ReceivedEvents> into) {
    while (auto event = co_await stream->next()) {
        into->events.push_back(std::move(*event));
    }
}

MediaContent track(MediaContent::Provider provider, std::string key, MediaContent::PlayerState state,
                   std::string title) {
    return {.provider = provider,
            .state = state,
            .title = std::move(title),
            .artist = "Artist",
            .positionSeconds = 10,
            .durationSeconds = 200,
            .trackKey = std::move(key)};
}

MediaFetchResult snapshot(MediaContent content, std::optional<std::string> url) {
    return MediaFetchResult::snapshot({std::move(content), std::move(url)});
}

// The source is made from the clock, executor, workspace, players and loader, so `source` must
// stay declared after them.
MediaSourceFixture::MediaSourceFixture()
    : musicPlayer(std::make_shared<FakeMediaProvider>(MediaProviderID::otherPlayers, clock)),
      streamingPlayer(std::make_shared<FakeMediaProvider>(MediaProviderID::spotify, clock)),
      artwork(std::make_shared<FakeArtworkLoader>()),
      source(MediaSource::create(
          clock, main, workspace,
          {{MediaProviderID::otherPlayers, musicPlayer}, {MediaProviderID::spotify, streamingPlayer}}, artwork)),
      received(std::make_shared<ReceivedEvents>()) {
    clock.advance(Duration::seconds(100));
}

// Work left on the main executor by the stop runs here, while the members it may use still exist.
MediaSourceFixture::~MediaSourceFixture() {
    source->stop();
    main.runUntilIdle();
}

void MediaSourceFixture::startSource(bool musicEnabled, bool streamingEnabled) {
    // The stream is opened before the start so that events of the first poll are not missed.
    spawn(collectEvents(source->events(), received)).detach();
    source->updateEnabledProviders(musicEnabled, streamingEnabled);
    source->start();
    main.runUntilIdle();
}

void MediaSourceFixture::advance(Duration delta) {
    clock.advance(delta);
    main.runUntilIdle();
}

void MediaSourceFixture::advanceMilliseconds(std::int64_t ms) {
    advance(Duration::milliseconds(ms));
}

const std::optional<MediaContent>& MediaSourceFixture::shown() const {
    return source->hub().content().value();
}

std::optional<std::string> MediaSourceFixture::shownKey() const {
    return shown() ? std::optional(shown()->trackKey) : std::nullopt;
}

MediaHub::ActionPhase MediaSourceFixture::actionPhase() const {
    return source->hub().actionPhase().value();
}

MediaHub::ArtworkPhase MediaSourceFixture::artworkPhase() const {
    return source->hub().artworkPhase().value();
}

std::size_t MediaSourceFixture::announcements() const {
    return received->events.size();
}

}  // namespace nimbrel::testing_support
