#include "app/components/SystemControlsComponent.h"

#include <memory>
#include <utility>

#include "app/shell/AppEnvironment.h"
#include "app/system/SystemControlService.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/system/SystemControlBackendChoosers.h"

namespace nimbrel {

namespace {

class SystemControlsComponent final : public AppComponent {
public:
    SystemControlsComponent(std::shared_ptr<SystemControlService> service, AppEnvironment& root)
        : service_(std::move(service)), root_(root) {}

    // The controls reach the sound server (opening its client library) and the system bus, which the
    // first frame does not need: their start waits behind the work queued at start, the first paint
    // among it, and is dropped when the shutdown came first.
    void start() override {
        if (root_.safeMode().value()) return;
        root_.platform().mainExecutor->post([service = std::weak_ptr(service_), root = root_.weakReference()] {
            const auto environment = root.get();
            const auto controls = service.lock();
            if (environment && !environment->isShuttingDown() && controls) controls->start();
        });
    }
    void shutdown() override { service_->stop(); }

private:
    std::shared_ptr<SystemControlService> service_;
    AppEnvironment& root_;
};

}  // namespace

ComponentFactory systemControlsComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        // One worker per control, so that a slow bus never holds up the sound server, nor the reverse.
        auto service = std::make_shared<SystemControlService>(
            root.clients().obtain<SystemAudioRoutingBackend>(), root.clients().obtain<SystemWiFiPowerBackend>(),
            root.platform().mainExecutor, std::make_shared<SerialThreadExecutor>(),
            std::make_shared<SerialThreadExecutor>());
        root.registry().provide<SystemControlService>(service);
        root.registry().provide<SystemControlsTarget>(service);
        return std::make_shared<SystemControlsComponent>(std::move(service), root);
    };
}

}  // namespace nimbrel
