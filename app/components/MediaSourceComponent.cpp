#include "app/components/MediaSourceComponent.h"

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "app/services/ArtworkStore.h"
#include "app/services/MprisMediaProvider.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/HUDStore.h"
#include "app/simulated/ScriptedMediaProvider.h"
#include "app/sources/MediaSource.h"
#include "app/sources/SourceCoordinator.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/files/StateStore.h"
#include "platform/mpris/MediaPlayerBackend.h"
#include "platform/simulated/ScriptRunner.h"
#include "platform/workspace/WorkspaceClientChooser.h"
#include "platform/workspace/WorkspaceEventsClientChooser.h"

namespace nimbrel {

namespace {

// The two players as the media source asks them, and what the component keeps of them: the scripted
// players' runners, stopped at shutdown; or the session bus, followed while the source runs, and its
// players, whose changes bring the source's next poll forward.
struct MediaPlayers {
    MediaSource::Providers providers;
    std::vector<std::shared_ptr<ScriptRunner>> runners;
    std::shared_ptr<MprisBus> bus;
    std::vector<std::shared_ptr<MprisMediaProvider>> busPlayers;
};

class MediaSourceComponent final : public AppComponent, public MediaActionTarget {
public:
    MediaSourceComponent(std::shared_ptr<MediaSource> source, MediaPlayers players,
                         std::shared_ptr<ArtworkStore> artworkStore, AppEnvironment& root)
        : source_(std::move(source)),
          players_(std::move(players)),
          artworkStore_(std::move(artworkStore)),
          root_(root) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        const std::weak_ptr<MediaSource> source = source_;
        modeObservation_ = root_.store().addModeObserver([source](const HUDMode& mode, bool) {
            if (const auto media = source.lock()) media->noteHUDInteractive(mode.isOpen());
        });
        workspaceObservation_ =
            root_.clients().obtain<WorkspaceEventsClient>()->observe([source](WorkspaceEvent event) {
                const auto media = source.lock();
                if (!media) return;
                if (event == WorkspaceEvent::applicationActivated) media->noteApplicationActivated();
                if (event == WorkspaceEvent::didWake) media->noteWake();
            });
        followBusPlayers();
    }

    // The players' script threads fall quiet while the main loop still turns, so that every reply they
    // owe is posted before the program's last turns run it, and none comes once the main executor is gone.
    // Runs while the main executor still turns, so the runners' last replies and the decoding thread's
    // last answers are delivered. A cover request that reaches its decoding afterwards (the source stops
    // later) yields none.
    void shutdown() override {
        for (const auto& runner : players_.runners) {
            runner->stop();
        }
        artworkStore_->close();
    }

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        source_->setActivitySettings(document.activities.media);
        source_->updateEnabledProviders(document.sources.otherPlayersEnabled, document.sources.spotifyEnabled);
    }

    // --- MediaActionTarget -------------------------------------------------------------------------------
    void perform(const MediaAction& action) override { source_->perform(action); }
    void toggleFavorite() override { source_->toggleFavorite(); }
    bool canOpenPlayer(MediaProviderID player) const override { return source_->canOpenPlayer(player); }
    void openPlayer(MediaProviderID player) override { source_->openPlayer(player); }
    std::optional<bool> shuffleEnabled() const override {
        const auto& content = source_->hub().content().value();
        return content ? content->shuffleEnabled : std::nullopt;
    }

private:
    // The bus is followed while the source runs, and what its players tell brings a poll forward.
    void followBusPlayers() {
        if (!players_.bus) {
            return;
        }
        const ObservableReader<bool> running = source_->providerStatusState().enabled();
        followingObservation_ = running.addObserver([bus = players_.bus](bool enabled) { bus->setFollowing(enabled); });
        players_.bus->setFollowing(running.value());
        const std::weak_ptr<MediaSource> source = source_;
        for (const auto& player : players_.busPlayers) {
            changeObservations_.push_back(player->addChangeObserver([source] {
                if (const auto media = source.lock()) media->notePlayerChanged();
            }));
        }
    }

    std::shared_ptr<MediaSource> source_;
    MediaPlayers players_;
    std::shared_ptr<ArtworkStore> artworkStore_;
    AppEnvironment& root_;
    Subscription modeObservation_;
    Subscription workspaceObservation_;
    Subscription followingObservation_;
    std::vector<Subscription> changeObservations_;
};

// The simulated system's players, each reached through its scripts on a runner of its own: its scripts
// run on a new serial thread and answer on the main executor.
MediaPlayers scriptedPlayers(const ScriptEngineFactory& engines, WorkspaceClient& workspace,
                             const AppEnvironmentPlatform& platform) {
    MediaPlayers players;
    for (const MediaProviderID player : {MediaProviderID::otherPlayers, MediaProviderID::spotify}) {
        auto runner = std::make_shared<ScriptRunner>(engines(player), std::make_shared<SerialThreadExecutor>(),
                                                     *platform.mainExecutor);
        players.providers.emplace(player, std::make_shared<ScriptedMediaProvider>(player, runner, workspace));
        players.runners.push_back(std::move(runner));
    }
    return players;
}

// The session bus's players, asked directly; the desktop entry each named last is kept in the program's
// state file.
MediaPlayers busPlayers(std::shared_ptr<MprisBus> bus, const std::shared_ptr<WorkspaceClient>& workspace,
                        const AppEnvironmentPlatform& platform) {
    MediaPlayers players;
    const auto memory = std::make_shared<StateStore>(platform.storage.defaultsFile, platform.fileWriter);
    for (const MediaProviderID player : {MediaProviderID::otherPlayers, MediaProviderID::spotify}) {
        auto provider = std::make_shared<MprisMediaProvider>(
            std::make_shared<MprisPlayerClient>(bus, player, platform.files, workspace, memory),
            *platform.mainExecutor);
        players.providers.emplace(player, provider);
        players.busPlayers.push_back(std::move(provider));
    }
    players.bus = std::move(bus);
    return players;
}

}  // namespace

ComponentFactory mediaSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        const std::shared_ptr<MediaPlayerBackend> backend = root.clients().obtain<MediaPlayerBackend>();
        const std::shared_ptr<WorkspaceClient> workspace = root.clients().obtain<WorkspaceClient>();
        MediaPlayers players =
            std::holds_alternative<std::shared_ptr<MprisBus>>(backend->players)
                ? busPlayers(std::get<std::shared_ptr<MprisBus>>(backend->players), workspace, platform)
                : scriptedPlayers(std::get<ScriptEngineFactory>(backend->players), *workspace, platform);
        // Covers are downloaded on the main thread with the product's hosts, cap and time-outs, and
        // decoded on a thread of their own.
        auto artworkStore = std::make_shared<ArtworkStore>(
            *platform.mainExecutor, std::make_shared<SerialThreadExecutor>(), std::make_shared<ArtworkNetworkLoader>());
        auto source = MediaSource::create(*platform.timeSource, *platform.mainExecutor, *workspace, players.providers,
                                          artworkStore);
        root.registry().provide<MediaSource>(source);
        root.registry().provide<const MediaHub>(std::shared_ptr<const MediaHub>(source, &source->hub()));
        root.registry().provide<const MediaProviderStatusState>(
            std::shared_ptr<const MediaProviderStatusState>(source, &source->providerStatusState()));
        auto component = std::make_shared<MediaSourceComponent>(std::move(source), std::move(players),
                                                                std::move(artworkStore), root);
        root.registry().provide<MediaActionTarget>(component);
        return component;
    };
}

}  // namespace nimbrel
