/*
 * Puts a tray item on the session bus when the component starts and takes it off at shutdown. The
 * controller gets the root as a weak reference and enters the registry only after install() has
 * returned.
 */
#include "app/components/StatusItemComponent.h"

#include <memory>

#include "app/shell/AppEnvironment.h"
#include "app/tray/StatusItemController.h"
#include "platform/ClientSet.h"

namespace nimbrel {

namespace {

class StatusItemComponent final : public AppComponent {
public:
    explicit StatusItemComponent(AppEnvironment& root) : root_(root) {}

    void start() override {
        controller_ = std::make_shared<StatusItemController>(root_.weakReference());
        controller_->install(root_.clients().context().buses.session);
        root_.registry().provide<StatusItemController>(controller_);
    }
    void shutdown() override {
        // Still null when start() never ran, so there is nothing to remove.
        if (controller_) {
            controller_->remove();
        }
    }

private:
    AppEnvironment& root_;
    std::shared_ptr<StatusItemController> controller_;
};

}  // namespace

ComponentFactory statusItemComponent() {
    return [](AppEnvironment& root) { return std::make_shared<StatusItemComponent>(root); };
}

}  // namespace nimbrel
