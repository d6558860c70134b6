/*
 * Makes the HUD store from the event router and the platform's time source and main executor, and
 * ties its running to the component's start and shutdown. Each settings pass hands the store its
 * preferences as one set. The router must already be registered when the store is made.
 */
#include "app/components/HUDStoreComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/shell/EffectivePeekDuration.h"
#include "app/shell/HUDStore.h"

namespace nimbrel {

namespace {

class HUDStoreComponent final : public AppComponent {
public:
    explicit HUDStoreComponent(std::shared_ptr<HUDStore> store) : store_(std::move(store)) {}

    // The store notifies its observers only of the values that change.
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        // The whole set is sent each time, without comparing it to the previous document. The
        // general peek duration is converted by peekDurationOfSettings first; durations for single
        // kinds travel beside it as overrides, not merged into it.
        store_->applySettings({
            .basePeekDuration = peekDurationOfSettings(document.general.peekDurationSeconds),
            .extendedTimeouts = document.accessibility.extendedTimeouts,
            .idleContent = document.general.idleContent,
            .keyboardModePreferred = document.accessibility.keyboardModePreferred,
            .expandOnHover = document.general.expandOnHover,
            .peekDurationOverrides = document.notifications.peekDurationsByKind(),
        });
    }
    void start() override { store_->startConsuming(); }
    void shutdown() override { store_->stop(); }

private:
    std::shared_ptr<HUDStore> store_;
};

}  // namespace

ComponentFactory hudStoreComponent() {
    return providing<HUDStore, HUDStoreComponent>([](AppEnvironment& root) {
        const AppEnvironmentPlatform& platform = root.platform();
        return HUDStore::create(*root.registry().require<SerialEventRouter>(), *platform.timeSource,
                                *platform.mainExecutor);
    });
}

}  // namespace nimbrel
