/*
 * Moves the island to its Now page when the user expands it while the store holds an active event;
 * with no active event the selected page is left alone. The factory makes the model and hands it
 * to the component, and wiring adds the one observer that joins model and store.
 */
#include "app/components/NavigationComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/design/HUDNavigationModel.h"
#include "app/shell/HUDStore.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

namespace {

class NavigationComponent final : public AppComponent {
public:
    NavigationComponent(std::shared_ptr<HUDNavigationModel> navigation, AppEnvironment& root)
        : navigation_(std::move(navigation)), registry_(root.registry()) {}

    // The observer uses the component, whose member its subscription is.
    void wire() override {
        const auto store = registry_.require<HUDStore>();
        // The observer holds the store weakly: a strong pointer kept among the store's own
        // observers would keep the store alive.
        userExpansion_ = store->addUserExpansionObserver([this, weakStore = std::weak_ptr(store)] {
            const auto hud = weakStore.lock();
            if (hud && hud->activeEvent().value()) {
                navigation_->selectPage(HUDPage::now);
            }
        });
    }

private:
    std::shared_ptr<HUDNavigationModel> navigation_;
    const ComponentRegistry& registry_;
    Subscription userExpansion_;
};

}  // namespace

ComponentFactory navigationComponent() {
    return providing<HUDNavigationModel, NavigationComponent>(
        [](AppEnvironment&) { return std::make_shared<HUDNavigationModel>(); });
}

}  // namespace nimbrel
