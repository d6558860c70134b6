#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/services/MediaArtworkLoader.h"
#include "app/services/MediaCall.h"
#include "app/services/MediaProvider.h"
#include "app/sources/MediaHub.h"
#include "app/sources/MediaProviderStatusState.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/settings/ActivitySettings.h"
#include "core/time/TimeSource.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

// What the music players play, as a content source. It asks the enabled players at an adaptive pace
// (10 s with nothing shown or a paused track, 5 s while one plays, 1 s while one plays and the island is
// open), and sooner when a player tells of a change, shows the playing player (else a paused one) in the MediaHub,
// announces a newly playing track with a "media.nowplaying" peek, requests each new track's cover art with retries,
// keeps the players' status, hides the card while the player itself is in front when the settings ask, and carries out
// the player commands with their feedback on the hub.
//
// Late answers are recognised by counters, never by locks: a poll or command that began before a stop,
// a change of the enabled players or a wake recovery writes nothing. At most one poll is in flight;
// polls asked for meanwhile collapse into one follow-up. Main thread only: every task holds the source
// weakly and sleeps on the injected clock.
class MediaSource final : public HUDSource {
    class Passkey {
        friend class MediaSource;
        explicit Passkey() = default;
    };

public:
    using Providers = std::map<MediaProviderID, std::shared_ptr<MediaProvider>>;
    using ResultHandler = std::function<void(MediaActionResult result)>;

    static constexpr std::size_t streamCapacity = 8;

    // The clock, the main executor and the workspace outlive the source.
    static std::shared_ptr<MediaSource> create(TimeSource& timeSource, Executor& mainExecutor,
                                               WorkspaceClient& workspace, Providers providers,
                                               std::shared_ptr<MediaArtworkLoader> artworkLoader);
    MediaSource(Passkey, TimeSource& timeSource, Executor& mainExecutor, WorkspaceClient& workspace,
                Providers providers, std::shared_ptr<MediaArtworkLoader> artworkLoader);

    const MediaHub& hub() const { return hub_; }
    const MediaProviderStatusState& providerStatusState() const { return status_; }

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::media(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    // Active while every enabled player allows automation, needing permission otherwise, with one
    // plain-English line per enabled player; disabled while stopped or with no player enabled.
    SourceCapabilities capabilities() const override;
    void start() override;
    void stop() noexcept override;

    // --- From the settings and the island ---------------------------------------------------------------
    void setActivitySettings(const MediaActivitySettings& settings);
    void updateEnabledProviders(bool otherPlayers, bool spotify);
    // True while the island is expanded or pinned.
    void noteHUDInteractive(bool interactive);
    // Another application came to the front.
    void noteApplicationActivated();
    // The machine woke: answers under way are void and the players are asked again at once.
    void noteWake();
    // A player told of a change: its presence is read again at once, and the players are asked once,
    // soon, without waiting for the next regular poll. The changes told within a short while are one poll.
    void notePlayerChanged();
    // The player's line on the sources settings page, localized.
    QString providerStatus(MediaProviderID provider) const;

    // --- Commands ----------------------------------------------------------------------------------------
    // Sends the command to the current player (else the first enabled one) and shows its progress and
    // outcome on the hub; `onResult`, when given, receives the outcome.
    void perform(const MediaAction& action, ResultHandler onResult = {});
    // Music's favourite of the shown track, flipped; nothing for the streaming player or an unknown state.
    void toggleFavorite();
    // Whether the player runs, would be started, or why not, whether or not it is enabled.
    MediaPlayerPresence playerPresence(MediaProviderID player) const;
    // Whether the player runs or would be started, whether or not it is enabled.
    bool canOpenPlayer(MediaProviderID player) const;
    // Brings the player forward, or starts it; nobody waits for it to come.
    void openPlayer(MediaProviderID player);

private:
    struct Selection {
        MediaContent content;
        std::optional<std::string> artworkURL;
        MediaProviderID provider;
    };
    // What one poll gathered from the players' answers.
    struct PollPicks;

    std::vector<MediaProviderID> providerOrder() const;
    void take(MediaProviderID id, const MediaFetchResult& answer, PollPicks& picks);
    void settle(PollPicks picks);
    void apply(std::optional<Selection> selection);
    void clearCard();
    void emitTrackEvent(const MediaContent& content);
    void startPolling();
    void pollSoon();
    void refreshSourceAppSuppression();
    // Writes each player's presence into the status, where the settings page follows it.
    void refreshPresences();
    MediaContent shownContent(const MediaContent& raw) const;
    Duration pauseAfterPoll() const;
    void cancelActionTasks();
    void scheduleActionFeedbackClear(std::uint64_t token, Duration delay);
    void finishCommand(MediaProviderID target, const MediaAction& action, MediaActionResult result,
                       std::uint64_t token);
    bool commandIsVoid(MediaProviderID target, std::uint64_t revision) const;
    void requestArtwork(const MediaContent& content, const std::optional<std::string>& url, MediaProviderID provider);
    void cancelArtworkRequest();
    bool artworkRequestIsCurrent(std::uint64_t generation, const std::string& trackKey) const;
    void finishArtworkRequest(std::optional<QImage> image, const std::string& trackKey, MediaProviderID provider);
    std::string providerDetail(MediaProviderID provider) const;

    static MediaCall<bool> poll(WeakReference<MediaSource> owner);
    static Task pollLoop(WeakReference<MediaSource> owner, TimeSource& timeSource);
    static Task pollOnce(WeakReference<MediaSource> owner);
    static Task pollAfter(WeakReference<MediaSource> owner, TimeSource& timeSource, Duration delay);
    static Task command(WeakReference<MediaSource> owner, MediaProviderID target,
                        std::shared_ptr<MediaProvider> provider, std::uint64_t revision, std::uint64_t token,
                        MediaAction action, MediaAction playerAction, ResultHandler onResult);
    static Task openPlayer(std::shared_ptr<MediaProvider> provider);
    static Task clearFeedbackAfter(WeakReference<MediaSource> owner, TimeSource& timeSource, std::uint64_t token,
                                   Duration delay);
    static Task artworkRequest(WeakReference<MediaSource> owner, TimeSource& timeSource,
                               std::shared_ptr<MediaArtworkLoader> loader, std::string trackKey,
                               std::optional<std::string> url, MediaProviderID provider, std::uint64_t generation);
    static MediaCall<std::optional<std::string>> fetchArtworkData(WeakReference<MediaSource> owner,
                                                                  MediaProviderID provider);

    TimeSource& timeSource_;
    WorkspaceClient& workspace_;
    Providers providers_;
    std::shared_ptr<MediaArtworkLoader> artworkLoader_;
    MediaHub hub_;
    MediaProviderStatusState status_;
    SourceEventStream stream_;
    std::optional<MediaProviderID> currentProviderID_;
    TaskHandle pollTask_;
    // The poll a player's change brought forward, and when it comes.
    TaskHandle playerChangeTask_;
    std::optional<MonotonicInstant> playerChangePollAt_;
    TaskHandle artworkTask_;
    TaskHandle actionRefreshTask_;
    TaskHandle actionFeedbackTask_;
    std::map<std::uint64_t, TaskHandle> actionTasks_;
    std::uint64_t artworkGeneration_ = 0;
    std::optional<std::string> requestedArtworkURL_;
    bool hudInteractive_ = false;
    std::optional<MediaContent> lastRawContent_;
    bool pollInFlight_ = false;
    bool pollRequestedWhileInFlight_ = false;
    std::uint64_t pollingGeneration_ = 0;
    std::uint64_t configurationRevision_ = 0;
    std::optional<std::string> announcedTrackKey_;
    int consecutiveTransientFailures_ = 0;
    MediaActivitySettings activitySettings_;
    ThreadAffinity affinity_{"MediaSource"};
    LifetimeGuard<MediaSource> lifetime_{this, "MediaSource"};
};

}  // namespace nimbrel
