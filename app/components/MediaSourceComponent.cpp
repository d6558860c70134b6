#include "app/components/MediaSourceComponent.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/services/AppleScriptRunner.h"
#include "app/services/ArtworkStore.h"
#include "app/services/ScriptedMediaProvider.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaSource.h"
#include "app/sources/SourceCoordinator.h"
#include "platform/AppleScriptEngineBackend.h"
#include "platform/SerialThreadExecutor.h"
#include "platform/WorkspaceClientChooser.h"
#include "platform/WorkspaceEventsClientChooser.h"

namespace nimbrel {

namespace {

class MediaSourceComponent final : public AppComponent, public MediaActionTarget {
public:
    MediaSourceComponent(std::shared_ptr<MediaSource> source, std::vector<std::shared_ptr<AppleScriptRunner>> runners,
                         std::shared_ptr<ArtworkStore> artworkStore, AppEnvironment& root)
        : source_(std::move(source)),
          runners_(std::move(runners)),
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
    }

    // The players' script threads fall quiet while the main loop still turns, so that every reply they
    // owe is posted before the program's last turns run it, and none comes once the main executor is gone.
    // Runs while the main executor still turns, so the runners' last replies and the decoding thread's
    // last answers are delivered. A cover request that reaches its decoding afterwards (the source stops
    // later) yields none.
    void shutdown() override {
        for (const auto& runner : runners_) {
            runner->stop();
        }
        artworkStore_->close();
    }

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        source_->setActivitySettings(document.activities.media);
        source_->updateEnabledProviders(document.sources.appleMusicEnabled, document.sources.spotifyEnabled);
    }

    // --- MediaActionTarget -------------------------------------------------------------------------------
    void perform(const MediaAction& action) override { source_->perform(action); }
    void toggleFavorite() override { source_->toggleFavorite(); }
    std::optional<bool> shuffleEnabled() const override {
        const auto& content = source_->hub().content().value();
        return content ? content->shuffleEnabled : std::nullopt;
    }

private:
    std::shared_ptr<MediaSource> source_;
    std::vector<std::shared_ptr<AppleScriptRunner>> runners_;
    std::shared_ptr<ArtworkStore> artworkStore_;
    AppEnvironment& root_;
    Subscription modeObservation_;
    Subscription workspaceObservation_;
};

// A player's runner of its own: its scripts run on a new serial thread and answer on the main executor.
std::shared_ptr<AppleScriptRunner> playerRunner(MediaProviderID player, const AppleScriptEngineBackend& engines,
                                                const AppEnvironmentPlatform& platform) {
    return std::make_shared<AppleScriptRunner>(engines.makeEngine(player), std::make_shared<SerialThreadExecutor>(),
                                               *platform.mainExecutor);
}

}  // namespace

ComponentFactory mediaSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        const std::shared_ptr<AppleScriptEngineBackend> engines = root.clients().obtain<AppleScriptEngineBackend>();
        const std::shared_ptr<WorkspaceClient> workspace = root.clients().obtain<WorkspaceClient>();
        MediaSource::Providers providers;
        std::vector<std::shared_ptr<AppleScriptRunner>> runners;
        for (const MediaProviderID player : {MediaProviderID::appleMusic, MediaProviderID::spotify}) {
            runners.push_back(playerRunner(player, *engines, platform));
            providers.emplace(
                player, std::make_shared<ScriptedMediaProvider>(player, runners.back(), *workspace, engines->presence));
        }
        // Covers are downloaded on the main thread with the product's hosts, cap and time-outs, and
        // decoded on a thread of their own.
        auto artworkStore = std::make_shared<ArtworkStore>(
            *platform.mainExecutor, std::make_shared<SerialThreadExecutor>(), std::make_shared<ArtworkNetworkLoader>());
        auto source = MediaSource::create(*platform.timeSource, *platform.mainExecutor, *workspace,
                                          std::move(providers), artworkStore);
        root.registry().provide<MediaSource>(source);
        root.registry().provide<const MediaHub>(std::shared_ptr<const MediaHub>(source, &source->hub()));
        root.registry().provide<const MediaProviderStatusState>(
            std::shared_ptr<const MediaProviderStatusState>(source, &source->providerStatusState()));
        auto component = std::make_shared<MediaSourceComponent>(std::move(source), std::move(runners),
                                                                std::move(artworkStore), root);
        root.registry().provide<MediaActionTarget>(component);
        return component;
    };
}

}  // namespace nimbrel
