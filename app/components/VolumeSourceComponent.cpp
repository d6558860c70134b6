/*
 * Builds the volume source and a component that passes volume actions and wakes on to it. The
 * factory provides the source first and then the component as the action target; wiring registers
 * the source with the coordinator if there is one. The status hub is required rather than looked
 * up, so it must be registered before this factory runs.
 */
#include "app/components/VolumeSourceComponent.h"

#include <memory>
#include <utility>

#include "app/shell/ActionTargets.h"
#include "app/shell/AppEnvironment.h"
#include "app/sources/SourceCoordinator.h"
#include "app/sources/SystemStatusHub.h"
#include "app/sources/VolumeSource.h"
#include "platform/audio/AudioOutputClientChooser.h"
#include "platform/power/SleepWakeClientChooser.h"

namespace nimbrel {

namespace {

class VolumeSourceComponent final : public AppComponent, public VolumeActionTarget {
public:
    // The wake callback is installed during construction and copies source_, which is declared
    // first and so already filled. It shares ownership of the source and does not refer to the
    // component.
    VolumeSourceComponent(std::shared_ptr<VolumeSource> source, AppEnvironment& root)
        : source_(std::move(source)),
          root_(root),
          wakes_(root.clients().obtain<SleepWakeClient>()->observeWakes(
              [source = source_] { source->rebindAfterWake(); })) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, true);
        }
    }

    // --- VolumeActionTarget ------------------------------------------------------------------------------
    bool isEnabled() const override { return source_->isEnabled(); }
    // Empty until the source has a state, which differs from false, where a state is known but
    // reports no available output.
    std::optional<bool> lastOutputIsAvailable() const override {
        const auto& state = source_->lastState();
        return state ? std::optional(state->isAvailable) : std::nullopt;
    }
    void setVolume(double level) override { source_->setVolume(level); }
    void toggleMute() override { source_->toggleMute(); }

private:
    std::shared_ptr<VolumeSource> source_;
    AppEnvironment& root_;
    Subscription wakes_;
};

}  // namespace

ComponentFactory volumeSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        auto source = VolumeSource::create(*platform.timeSource, root.registry().require<SystemStatusHub>(),
                                           root.clients().obtain<AudioOutputClient>(), root.desktopShowsVolumePopup(),
                                           *platform.mainExecutor);
        root.registry().provide<VolumeSource>(source);
        // The move leaves source empty, so it has to be provided before this line.
        auto component = std::make_shared<VolumeSourceComponent>(std::move(source), root);
        root.registry().provide<VolumeActionTarget>(component);
        return component;
    };
}

}  // namespace nimbrel
