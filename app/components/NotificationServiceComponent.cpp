/*
 * Binds the notification service's server handling to the program's run: the factory builds the
 * service over the notification client, handling begins at the start stage rather than at
 * construction, and it ends at shutdown.
 */
#include "app/components/NotificationServiceComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/notifications/LocalNotificationService.h"
#include "platform/notifications/NotificationServerClientChooser.h"

namespace nimbrel {

namespace {

class NotificationServiceComponent final : public AppComponent {
public:
    explicit NotificationServiceComponent(std::shared_ptr<LocalNotificationService> service)
        : service_(std::move(service)) {}

    // Until this call the service exists, but its component has not begun the server handling.
    void start() override { service_->startServerHandling(); }
    void shutdown() override { service_->stopServerHandling(); }

private:
    std::shared_ptr<LocalNotificationService> service_;
};

}  // namespace

ComponentFactory notificationServiceComponent() {
    return providing<LocalNotificationService, NotificationServiceComponent>([](AppEnvironment& root) {
        return std::make_shared<LocalNotificationService>(*root.clients().obtain<NotificationServerClient>());
    });
}

}  // namespace nimbrel
