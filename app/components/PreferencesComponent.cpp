/*
 * Hands each settings document of the immediate stage on to one shared HUDPreferencesModel.
 */
#include "app/components/PreferencesComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/design/HUDPreferencesModel.h"

namespace nimbrel {

namespace {

class PreferencesComponent final : public AppComponent {
public:
    explicit PreferencesComponent(std::shared_ptr<HUDPreferencesModel> preferences)
        : preferences_(std::move(preferences)) {}

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        preferences_->apply(document);
    }

private:
    std::shared_ptr<HUDPreferencesModel> preferences_;
};

}  // namespace

ComponentFactory preferencesComponent() {
    // PreferencesComponent has no constructor that takes the root, so providing() chooses its
    // one-argument branch and moves the model in after registering it.
    return providing<HUDPreferencesModel, PreferencesComponent>(
        [](AppEnvironment&) { return std::make_shared<HUDPreferencesModel>(); });
}

}  // namespace nimbrel
