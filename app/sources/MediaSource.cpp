/*
 * Polls the enabled players in turn, chooses one track and writes it to the hub, from where the
 * views read it. A loop repeats poll() with a pause that depends on what is shown, and settings,
 * wake-ups, player signals and an interactive HUD bring extra polls forward. Within a poll, take()
 * sorts each answer into picks, settle() weighs them against recent failures, and apply() updates
 * the hub, the artwork request and the event stream. Two counters, one for configuration and one
 * for polling, tell a poll that was waiting for players that its result is outdated. The
 * coroutines hold the source weakly while they wait.
 */
#include "app/sources/MediaSource.h"

#include <algorithm>
#include <utility>

#include "core/concurrency/CancellationError.h"
#include "core/events/MediaTitlePolicy.h"
#include "core/events/Uuid.h"
#include "core/settings/ApplicationVisibilityPolicy.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

constexpr Duration mediaPeekDuration = Duration::milliseconds(3500);
constexpr Duration mediaStaleAfter = Duration::seconds(15);
// The three pauses between polls, chosen by pauseAfterPoll().
constexpr Duration idlePause = Duration::seconds(10);
constexpr Duration playingPause = Duration::seconds(5);
constexpr Duration interactivePlayingPause = Duration::seconds(1);
// How long the changes a player tells are gathered before the one poll they bring forward: a track change
// comes as a few signals in a row.
constexpr Duration playerChangeGathering = Duration::milliseconds(200);
// Polls in a row in which the current player failed and nothing else was selected before the card clears.
constexpr int toleratedTransientFailures = 2;

bool isPlaying(const MediaContent& content) {
    return content.state == MediaContent::PlayerState::playing;
}

}  // namespace

// What one poll has gathered: the playing track that ended it, the first paused one in asking
// order, and how the current player answered, which lets settle() tell a failure from a player
// that has nothing to show.
struct MediaSource::PollPicks {
    std::optional<Selection> playing;
    std::optional<Selection> paused;
    std::optional<MediaFetchResult::Case> currentAnswer;
};

std::shared_ptr<MediaSource> MediaSource::create(TimeSource& timeSource, Executor& mainExecutor,
                                                 WorkspaceClient& workspace, Providers providers,
                                                 std::shared_ptr<MediaArtworkLoader> artworkLoader) {
    return std::make_shared<MediaSource>(Passkey(), timeSource, mainExecutor, workspace, std::move(providers),
                                         std::move(artworkLoader));
}

MediaSource::MediaSource(Passkey, TimeSource& timeSource, Executor& mainExecutor, WorkspaceClient& workspace,
                         Providers providers, std::shared_ptr<MediaArtworkLoader> artworkLoader)
    : timeSource_(timeSource),
      workspace_(workspace),
      providers_(std::move(providers)),
      artworkLoader_(std::move(artworkLoader)),
      hub_(timeSource),
      stream_(mainExecutor, streamCapacity) {}

std::shared_ptr<SourceEventStream::Stream> MediaSource::events() {
    affinity_.check();
    return stream_.open();
}

void MediaSource::start() {
    affinity_.check();
    // Has to come before startPolling(), because poll() returns without asking anyone while the
    // source is disabled.
    status_.setEnabled(true);
    refreshPresences();
    refreshSourceAppSuppression();
    startPolling();
}

void MediaSource::stop() noexcept {
    affinity_.check();
    // Disabling and raising both counters comes first, so that a poll still waiting for a player
    // cannot write its track into the cleared hub, even if start() is called before it ends. That
    // poll clears pollInFlight_ itself, which is why the flag is not touched here.
    status_.setEnabled(false);
    ++configurationRevision_;
    ++pollingGeneration_;
    hub_.setSuppressedBySourceApp(false);
    lastRawContent_.reset();
    pollTask_ = TaskHandle();
    playerChangeTask_ = TaskHandle();
    playerChangePollAt_.reset();
    actionRefreshTask_ = TaskHandle();
    actionFeedbackTask_ = TaskHandle();
    cancelActionTasks();
    cancelArtworkRequest();
    stream_.close();
    artworkLoader_->removeAllCachedImages();
    hub_.set(std::nullopt);
    currentProviderID_.reset();
    announcedTrackKey_.reset();
    consecutiveTransientFailures_ = 0;
    hub_.resetActions();
}

// --- Settings and the island ------------------------------------------------------------------------------

void MediaSource::setActivitySettings(const MediaActivitySettings& settings) {
    affinity_.check();
    const MediaActivitySettings previous = std::exchange(activitySettings_, settings);
    if (previous == settings) {
        return;
    }
    // The title is made again from the raw content, since a cleaned title cannot be turned back
    // into the full one. retitle() leaves the track key and the position's clock as they are.
    if (previous.hideTitleExtras != settings.hideTitleExtras && lastRawContent_) {
        hub_.retitle(shownContent(*lastRawContent_).title);
    }
    refreshSourceAppSuppression();
}

void MediaSource::updateEnabledProviders(bool otherPlayers, bool spotify) {
    affinity_.check();
    MediaProviderStatusState::ProviderSet wanted;
    if (otherPlayers) {
        wanted.insert(MediaProviderID::otherPlayers);
    }
    if (spotify) {
        wanted.insert(MediaProviderID::spotify);
    }
    if (wanted == status_.enabledProviders().value()) {
        return;
    }
    status_.setEnabledProviders(wanted);
    // Outdates a poll in flight: it asked the old set of players, so its result is dropped and
    // poll() starts another at its end.
    ++configurationRevision_;
    actionRefreshTask_ = TaskHandle();
    actionFeedbackTask_ = TaskHandle();
    cancelActionTasks();
    hub_.resetActions();
    status_.clearDenied();
    artworkLoader_->removeAllCachedImages();
    // The card is cleared at once only if its player is no longer enabled, or none is. With
    // Spotify shown and just the other players wanted it goes; if Spotify stays enabled, the card
    // remains until the next poll decides.
    if (wanted.empty() || (currentProviderID_ && !wanted.contains(*currentProviderID_))) {
        cancelArtworkRequest();
        currentProviderID_.reset();
        consecutiveTransientFailures_ = 0;
        lastRawContent_.reset();
        announcedTrackKey_.reset();
        hub_.set(std::nullopt);
        // Runs after the provider and the content are cleared, because suppression is derived from
        // both.
        refreshSourceAppSuppression();
    }
    if (status_.enabled().value()) {
        pollSoon();
    }
}

void MediaSource::noteHUDInteractive(bool interactive) {
    affinity_.check();
    // Repeated calls with the same value stop here, so only the change to interactive asks for a
    // poll. That poll runs beside the loop, whose present sleep keeps the length it was given.
    if (std::exchange(hudInteractive_, interactive) == interactive) {
        return;
    }
    if (interactive && status_.enabled().value()) {
        pollSoon();
    }
}

void MediaSource::noteApplicationActivated() {
    affinity_.check();
    refreshSourceAppSuppression();
}

void MediaSource::noteWake() {
    affinity_.check();
    if (!status_.enabled().value()) {
        return;
    }
    // A poll begun before the wake is outdated by this, so its old answers are not settled. If it
    // is still in flight, the new loop's first poll only leaves a request, and the old one starts
    // the follow-up when it ends.
    ++pollingGeneration_;
    startPolling();
    AppLogger::sources().info(QStringLiteral("media source scheduled an immediate refresh after wake"));
}

void MediaSource::notePlayerChanged() {
    affinity_.check();
    // Done before the check below, so presences are renewed at every signal, even while the source
    // is disabled or a poll is already planned.
    refreshPresences();
    const MonotonicInstant now = timeSource_.now();
    // One planned poll serves all signals until its time. A signal at 0 ms plans it for 200 ms,
    // those at 50 and 150 ms return here, and one at 210 ms plans the next.
    if (!status_.enabled().value() || (playerChangePollAt_ && now < *playerChangePollAt_)) {
        return;
    }
    playerChangePollAt_ = now + playerChangeGathering;
    // An earlier one has slept its while out: its poll may still await the players, and runs to its end.
    playerChangeTask_.detach();
    playerChangeTask_ = spawn(pollAfter(lifetime_.weak(), timeSource_, playerChangeGathering));
}

// --- Polling -----------------------------------------------------------------------------------------------

std::vector<MediaProviderID> MediaSource::providerOrder() const {
    // The set's order is the players' order: the other players before Spotify.
    const auto& enabled = status_.enabledProviders().value();
    std::vector<MediaProviderID> order(enabled.begin(), enabled.end());
    if (currentProviderID_) {
        if (const auto current = std::find(order.begin(), order.end(), *currentProviderID_); current != order.end()) {
            // Moves the current player to the front and keeps the order of the rest: A, B, C with
            // C current becomes C, A, B. As poll() stops at the first playing answer, the current
            // player keeps the card while it plays, and take() knows of its failure before it sees
            // another player's paused track.
            std::rotate(order.begin(), current, current + 1);
        }
    }
    return order;
}

void MediaSource::startPolling() {
    pollTask_ = spawn(pollLoop(lifetime_.weak(), timeSource_));
}

void MediaSource::pollSoon() {
    // Detached, so no handle can end it; poll() itself merges it with one already in flight.
    spawn(pollOnce(lifetime_.weak())).detach();
}

Task MediaSource::pollOnce(WeakReference<MediaSource> owner) {
    auto call = poll(std::move(owner));
    co_await call;
}

// The time source is passed on its own so that the loop can sleep without holding the media
// source.
Task MediaSource::pollLoop(WeakReference<MediaSource> owner, TimeSource& timeSource) {
    for (;;) {
        auto call = poll(owner);
        if (!co_await call) {
            co_return;
        }
        Duration pause = idlePause;
        {
            // The strong reference ends with this block. Held across the sleep, it would keep the
            // source alive for the whole pause.
            const auto source = owner.get();
            if (!source) {
                co_return;
            }
            pause = source->pauseAfterPoll();
        }
        co_await timeSource.sleepFor(pause);
    }
}

// 10 s when nothing plays, 5 s while a track plays, 1 s if the HUD is interactive as well.
Duration MediaSource::pauseAfterPoll() const {
    const auto& shown = hub_.content().value();
    if (!shown || !isPlaying(*shown)) {
        return idlePause;
    }
    return hudInteractive_ ? interactivePlayingPause : playingPause;
}

// False when the source is gone. The players are asked one after the other; the source is held only
// between their answers.
MediaCall<bool> MediaSource::poll(WeakReference<MediaSource> owner) {
    // Copies of the shared pointers keep the providers alive during the waits, and the loop below
    // does not depend on the source's own map or its enabled set while suspended.
    std::vector<std::pair<MediaProviderID, std::shared_ptr<MediaProvider>>> asked;
    std::uint64_t revision = 0;
    std::uint64_t generation = 0;
    {
        const auto source = owner.get();
        if (!source) {
            co_return false;
        }
        if (!source->status_.enabled().value() || source->status_.enabledProviders().value().empty()) {
            co_return true;
        }
        // Only one poll asks the players at a time. A second one leaves a request and returns
        // true, so the loop goes on; however many requests come in, one poll follows.
        if (source->pollInFlight_) {
            source->pollRequestedWhileInFlight_ = true;
            co_return true;
        }
        source->pollInFlight_ = true;
        source->pollRequestedWhileInFlight_ = false;
        // Both counters are remembered here and compared after the last answer, to see whether
        // settings, a stop or a wake came in between.
        revision = source->configurationRevision_;
        generation = source->pollingGeneration_;
        for (const MediaProviderID id : source->providerOrder()) {
            if (const auto found = source->providers_.find(id); found != source->providers_.end()) {
                asked.emplace_back(id, found->second);
            }
        }
    }
    PollPicks picks;
    bool cancelled = false;
    for (const auto& [id, provider] : asked) {
        auto call = provider->fetchSnapshot();
        std::optional<MediaFetchResult> answer;
        try {
            answer = co_await call;
        } catch (const CancellationError&) {
            // Noted instead of passed on, so that the code after the loop still runs and clears
            // pollInFlight_. If the exception left the coroutine, the flag would stay set and
            // every later poll would return early.
            cancelled = true;
        }
        const auto source = owner.get();
        if (!source) {
            co_return false;
        }
        // A stop may have been requested although the answer arrived normally; such an answer is
        // not used.
        const std::stop_token token = co_await currentStopToken();
        if (cancelled || token.stop_requested()) {
            break;
        }
        source->take(id, *answer, picks);
        source->hub_.setPlayerIdentity(id, provider->identity());
        // A playing track settles the choice, so the players after it are not asked.
        if (picks.playing) {
            break;
        }
    }
    const auto source = owner.get();
    if (!source) {
        co_return false;
    }
    source->refreshPresences();
    // If the configuration revision was 4 at the start and is 5 now, the picks belong to the old
    // settings. They are dropped, and a new poll follows as long as the source is enabled.
    const bool current = source->status_.enabled().value() && source->configurationRevision_ == revision &&
                         source->pollingGeneration_ == generation;
    if (current && !cancelled) {
        source->settle(std::move(picks));
    }
    // Cleared before pollSoon(), or a poll that begins at once would find the flag set and only
    // leave a request.
    source->pollInFlight_ = false;
    if (source->status_.enabled().value() && (source->pollRequestedWhileInFlight_ || !current)) {
        source->pollSoon();
    }
    co_return true;
}

void MediaSource::take(MediaProviderID id, const MediaFetchResult& answer, PollPicks& picks) {
    // Recorded for every kind of answer, before the switch can return.
    if (currentProviderID_ == id) {
        picks.currentAnswer = answer.kind();
    }
    switch (answer.kind()) {
    case MediaFetchResult::Case::stopped:
        // A stopped player or a snapshot lifts an earlier denial. Not running or failed says
        // nothing about automation, so those leave the denial as it was.
        status_.setDenied(id, false);
        return;
    case MediaFetchResult::Case::notRunning:
    case MediaFetchResult::Case::failed:
        return;
    case MediaFetchResult::Case::automationDenied:
        status_.setDenied(id, true);
        return;
    case MediaFetchResult::Case::snapshot:
        break;
    }
    status_.setDenied(id, false);
    const MediaSnapshot& snapshot = *answer.content();
    Selection selection{snapshot.content, snapshot.artworkURL, id};
    if (isPlaying(snapshot.content)) {
        picks.playing = std::move(selection);
        return;
    }
    // While the shown player fails, another player's paused track does not take the card over.
    const bool currentFailed = currentProviderID_ && currentProviderID_ != id &&
                               picks.currentAnswer == MediaFetchResult::Case::failed;
    // The first paused track wins. Since the current player is asked first, its own paused track
    // goes before another's.
    if (!picks.paused && !currentFailed) {
        picks.paused = std::move(selection);
    }
}

void MediaSource::settle(PollPicks picks) {
    // Playing goes before paused, whatever the asking order.
    std::optional<Selection> selection = picks.playing ? std::move(picks.playing) : std::move(picks.paused);
    if (selection) {
        consecutiveTransientFailures_ = 0;
        apply(std::move(selection));
    } else if (currentProviderID_ && picks.currentAnswer == MediaFetchResult::Case::failed) {
        // The first and second failure in a row leave the card as it is, and the third clears it
        // (3 > 2). Clearing also drops the current provider, so the next settled poll takes
        // another branch and sets the count back to 0.
        if (++consecutiveTransientFailures_ > toleratedTransientFailures) {
            apply(std::nullopt);
        }
    } else {
        // The current player did not fail but has no track, for example because it stopped or
        // denied automation, or there is no current player. Nothing is gained by waiting, so the
        // card clears at once.
        consecutiveTransientFailures_ = 0;
        apply(std::nullopt);
    }
}

// Only the title can differ from the raw content. The track key is copied unchanged, so cleaning a
// title never looks like a new track.
MediaContent MediaSource::shownContent(const MediaContent& raw) const {
    MediaContent shown = raw;
    if (activitySettings_.hideTitleExtras) {
        shown.title = MediaTitlePolicy::cleanedTitle(raw.title);
    }
    return shown;
}

void MediaSource::apply(std::optional<Selection> selection) {
    if (!selection) {
        currentProviderID_.reset();
        lastRawContent_.reset();
        // Forgotten with the card, so the same track is announced again if it comes back playing.
        announcedTrackKey_.reset();
        if (hub_.content().value()) {
            cancelArtworkRequest();
            hub_.set(std::nullopt);
        }
        refreshSourceAppSuppression();
        return;
    }
    currentProviderID_ = selection->provider;
    // Copied before hub_.set() replaces the content, since the comparison below needs the old key.
    std::optional<std::string> previousKey;
    if (hub_.content().value()) {
        previousKey = hub_.content().value()->trackKey;
    }
    lastRawContent_ = selection->content;
    const MediaContent shown = shownContent(selection->content);
    const std::string& key = shown.trackKey;
    // Set before artwork is requested, because the hub accepts artwork calls only for the track it
    // shows.
    hub_.set(shown);
    refreshSourceAppSuppression();
    const auto& url = selection->artworkURL;
    // A new key always requests artwork. For the same key a new request is made only if the last
    // one ended without a picture and the player now gives a different URL; an unchanged URL is
    // not tried again at each poll.
    if (previousKey != key) {
        requestArtwork(shown, url, selection->provider);
    } else if (hub_.artworkPhase().value() == MediaHub::ArtworkPhase::unavailable(key) && url &&
               url != requestedArtworkURL_) {
        requestArtwork(shown, url, selection->provider);
    }
    // A track is announced when it is first seen playing, not when it is shown paused. Pausing and
    // resuming it keeps the key and sends nothing more.
    if (isPlaying(shown) && announcedTrackKey_ != key) {
        announcedTrackKey_ = key;
        emitTrackEvent(shown);
    }
}

void MediaSource::emitTrackEvent(const MediaContent& content) {
    stream_.yield(HUDEvent({
        .id = Uuid::random(),
        .sourceID = SourceID::media(),
        .kind = HUDKind::media,
        .semanticKey = "media.nowplaying",
        .priority = HUDPriority::normal,
        .content = content,
        .createdAt = timeSource_.now(),
        .peekDuration = mediaPeekDuration,
        .staleAfter = mediaStaleAfter,
        .sensitivity = DataSensitivity::personalMetadata,
    }));
}

void MediaSource::refreshSourceAppSuppression() {
    std::optional<MediaProviderID> player = currentProviderID_;
    // Without a current provider, the player is worked out from the content still shown.
    if (!player && hub_.content().value()) {
        player = hub_.content().value()->provider == MediaContent::Provider::spotify ? MediaProviderID::spotify
                                                                                     : MediaProviderID::otherPlayers;
    }
    bool suppressed = false;
    if (player && activitySettings_.hideWhileSourceAppIsActive) {
        const auto provider = providers_.find(*player);
        // A provider that is not found or has no application ID never suppresses the card.
        const std::optional<std::string> application = provider != providers_.end() ? provider->second->applicationID()
                                                                                    : std::nullopt;
        const std::optional<std::string> frontmost = workspace_.frontmostApplication();
        // The window in front names its application in its own letter case ("Spotify" for "spotify").
        suppressed = application && frontmost &&
                     ApplicationVisibilityPolicy::normalizedApplicationID(*frontmost) ==
                         ApplicationVisibilityPolicy::normalizedApplicationID(*application);
    }
    // Written on every path, so switching the setting off or losing the player also lifts an
    // earlier suppression.
    hub_.setSuppressedBySourceApp(suppressed);
}

// Asks every provider, enabled or not, and writes the map in one go, so the status revision moves
// on by at most one.
void MediaSource::refreshPresences() {
    MediaProviderStatusState::Presences presences;
    for (const auto& [id, provider] : providers_) {
        presences.emplace(id, provider->presence());
    }
    status_.setPresences(std::move(presences));
}

}  // namespace nimbrel
