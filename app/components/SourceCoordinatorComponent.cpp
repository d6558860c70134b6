/*
 * Puts the source coordinator behind the component phases: wiring gives it the presentation check,
 * the settings stages tell it which sources are wanted, and shutdown asks them to stop. The
 * immediate stage passes the source settings on every time, whereas the expensive stage publishes
 * and reconciles only when it has something new.
 */
#include "app/components/SourceCoordinatorComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/sources/SourceCoordinator.h"

namespace nimbrel {

namespace {

class SourceCoordinatorComponent final : public AppComponent {
public:
    SourceCoordinatorComponent(std::shared_ptr<SourceCoordinator> coordinator, AppEnvironment& root)
        : coordinator_(std::move(coordinator)), root_(root) {
        root.registry().provide<SourceCapabilitiesReader>(coordinator_);
    }

    void wire() override {
        // The root is held weakly here; once it is gone the check answers false and lets no event
        // through.
        coordinator_->setPresentationAllows([weakRoot = root_.weakReference()](const HUDEvent& event) {
            const auto environment = weakRoot.get();
            return environment && environment->allowsEventPresentation(event);
        });
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        coordinator_->updateNotificationSources(document.sources);
    }
    void applyExpensiveSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        // The first application has no previous document, so it publishes unless in safe mode; a
        // later one stops here if, say, only the hot key changed.
        if (root_.safeMode().value() || (previous && previous->sources == document.sources)) {
            return;
        }
        // The wanted state is published first so that the reconciliation works from it.
        coordinator_->publishDesiredState(document.sources);
        coordinator_->reconciliation();
    }
    void shutdown() override { coordinator_->requestStopAll(); }
    void fillDiagnostics(DiagnosticsExporter::Input& input) const override {
        input.capabilities = coordinator_->capabilitiesSnapshot();
    }

private:
    std::shared_ptr<SourceCoordinator> coordinator_;
    AppEnvironment& root_;
};

}  // namespace

ComponentFactory sourceCoordinatorComponent() {
    return providing<SourceCoordinator, SourceCoordinatorComponent>([](AppEnvironment& root) {
        return SourceCoordinator::create(*root.registry().require<SerialEventRouter>(), *root.platform().mainExecutor);
    });
}

}  // namespace nimbrel
