/*
 * Connects two feedback services, haptics and sounds, to the settings and, for haptics, to the
 * island's store. Each component holds its service and switches it on or off from one general
 * setting; when to tick or play is left to the service. The haptics component also forwards four
 * store events, hooked up in wire(). The sounds are made over a SystemSoundService that has to be
 * in the registry by then.
 */
#include "app/components/FeedbackComponents.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/services/FeedbackSoundService.h"
#include "app/services/HapticsService.h"
#include "app/services/SystemSoundService.h"

namespace nimbrel {

namespace {

class HapticsComponent final : public AppComponent {
public:
    HapticsComponent(std::shared_ptr<HapticsService> haptics, AppEnvironment& root)
        : haptics_(std::move(haptics)), root_(root) {}

    void wire() override {
        HUDStore& store = root_.store();
        // The store's callbacks hold the service weakly, so they do not keep it alive; once it is
        // gone, lock() gives null and the event is dropped.
        const std::weak_ptr<HapticsService> haptics = haptics_;
        userExpansion_ = store.addUserExpansionObserver([haptics] {
            if (const auto service = haptics.lock()) service->userExpanded();
        });
        // Unlike the two observers, this callback and the next leave no subscription to keep here,
        // so destroying the component does not take them off the store. The weak pointer is what
        // lets a late call end without effect.
        store.setOnExpansionSettled([haptics] {
            if (const auto service = haptics.lock()) service->expansionSettled();
        });
        store.setOnPointerArrived([haptics] {
            if (const auto service = haptics.lock()) service->pointerArrived();
        });
        modeObservation_ = store.addModeObserver([haptics](const HUDMode& mode, bool) {
            if (const auto service = haptics.lock()) service->modeChanged(mode);
        });
    }
    // The previous document is ignored: the service is told its state at each pass, changed or
    // not.
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        haptics_->setEnabled(document.general.hapticsEnabled);
    }

private:
    std::shared_ptr<HapticsService> haptics_;
    AppEnvironment& root_;
    Subscription userExpansion_;
    Subscription modeObservation_;
};

class FeedbackSoundsComponent final : public AppComponent {
public:
    explicit FeedbackSoundsComponent(std::shared_ptr<FeedbackSoundService> sounds) : sounds_(std::move(sounds)) {}

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        sounds_->setEnabled(document.general.lockScreenSoundsEnabled);
    }

private:
    std::shared_ptr<FeedbackSoundService> sounds_;
};

}  // namespace

ComponentFactory hapticsComponent() {
    return providing<HapticsService, HapticsComponent>(
        [](AppEnvironment&) { return std::make_shared<HapticsService>(); });
}

ComponentFactory feedbackSoundsComponent() {
    return providing<FeedbackSoundService, FeedbackSoundsComponent>([](AppEnvironment& root) {
        // The sounds play on the program's one cue player, built before this component.
        return std::make_shared<FeedbackSoundService>(root.registry().require<SystemSoundService>());
    });
}

}  // namespace nimbrel
