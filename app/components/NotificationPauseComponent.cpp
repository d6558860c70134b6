/*
 * Ties the pause model to the program's run: the factory builds it on the platform's time source,
 * and shutdown stops it.
 */
#include "app/components/NotificationPauseComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/design/NotificationPauseModel.h"

namespace nimbrel {

namespace {

class NotificationPauseComponent final : public AppComponent {
public:
    explicit NotificationPauseComponent(std::shared_ptr<NotificationPauseModel> pause) : pause_(std::move(pause)) {}

    // The one stage overridden here: the model gets no wiring or start from its component.
    void shutdown() override { pause_->stop(); }

private:
    std::shared_ptr<NotificationPauseModel> pause_;
};

}  // namespace

ComponentFactory notificationPauseComponent() {
    return providing<NotificationPauseModel, NotificationPauseComponent>(
        [](AppEnvironment& root) { return std::make_shared<NotificationPauseModel>(*root.platform().timeSource); });
}

}  // namespace nimbrel
