/*
 * Activates the store in place of building panels. One class serves both as the component, which
 * decides from the settings when this is due, and as the IslandPanelsController, through which
 * other code can ask for it directly.
 */
#include "app/components/InterimIslandComponent.h"

#include <memory>
#include <utility>

#include "app/shell/AppEnvironment.h"
#include "app/shell/HUDStore.h"
#include "app/shell/IslandPanelsController.h"

namespace nimbrel {

namespace {

class InterimIslandComponent final : public AppComponent, public IslandPanelsController {
public:
    explicit InterimIslandComponent(std::shared_ptr<HUDStore> store) : store_(std::move(store)) {}

    void applyExpensiveSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        // The empty check comes first, so `previous` is not dereferenced on the first pass. Later,
        // a size scale going from 1.0 to 1.2 rebuilds, while an edit that touches neither value
        // does not.
        if (!previous || previous->displays != document.displays ||
            previous->appearance.sizeScale != document.appearance.sizeScale) {
            rebuild();
        }
    }

    void rebuild() override { store_->apply(HUDInput::activate()); }

private:
    std::shared_ptr<HUDStore> store_;
};

}  // namespace

ComponentFactory interimIslandComponent() {
    return [](AppEnvironment& root) {
        auto island = std::make_shared<InterimIslandComponent>(root.registry().require<HUDStore>());
        // Registry and caller share one object under two base types.
        root.registry().provide<IslandPanelsController>(island);
        return island;
    };
}

}  // namespace nimbrel
