#include "app/components/HotKeyComponent.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/design/HUDPage.h"
#include "app/hotkey/ApplicationToRestore.h"
#include "app/hotkey/HotKeyService.h"
#include "app/shell/BrandConfig.h"
#include "core/settings/HotKeyFormatting.h"
#include "platform/AppLogger.h"
#include "platform/hotkey/GlobalKeyGrabClientChooser.h"
#include "platform/workspace/WorkspaceClientChooser.h"

namespace nimbrel {

namespace {

QString hotKeyErrorText(const HotKeyError& error) {
    switch (error.kind) {
    case HotKeyError::Kind::conflict:
        return QStringLiteral("in use by another program");
    case HotKeyError::Kind::reserved:
        return QStringLiteral("reserved");
    case HotKeyError::Kind::unavailable:
        return QStringLiteral("this desktop offers no global shortcuts");
    case HotKeyError::Kind::registrationFailed:
        break;
    }
    return QStringLiteral("registration failed (%1)").arg(error.code);
}

class HotKeyComponent final : public AppComponent {
public:
    HotKeyComponent(std::shared_ptr<HotKeyService> service, AppEnvironment& root)
        : service_(std::move(service)), root_(root), workspace_(root.clients().obtain<WorkspaceClient>()) {}

    // The hot key toggles the island, remembering the application in front when it opens it; the island
    // gives focus back to that application when it closes. While the island is turned off, the hot key
    // does what "Show Island" beside it in the tray menu does: it turns the island on and opens it.
    void wire() override {
        service_->setOnHotKey(
            [memory = applicationToRestore_, workspace = workspace_, weakRoot = root_.weakReference()] {
                if (const auto root = weakRoot.get(); root && !root->isShuttingDown()) {
                    if (!root->store().mode().value().isOpen()) {
                        memory->noteHotKey(workspace->frontmostApplication());
                    }
                    if (root->hudRuntimeEnabled().value()) {
                        root->store().toggleViaHotkey();
                    } else {
                        root->showHUD(HUDPage::now);
                    }
                }
            });
        root_.store().setOnReturnFocus([memory = applicationToRestore_, workspace = workspace_] {
            if (const std::optional<std::string> application = memory->take()) {
                workspace->activateApplication(*application);
            }
        });
    }
    void applyExpensiveSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        const std::optional<HotKeyCombination>& wanted = document.general.hotkey;
        if (previous && !service_->failure() && previous->general.hotkey == wanted) {
            return;
        }
        // A key that cannot be had is tried again at every later edit, and logged once until the key changes.
        const std::optional<HotKeyError> error = service_->applySettings(wanted);
        if (!error) {
            loggedFailure_.reset();
        } else if (loggedFailure_ != wanted) {
            loggedFailure_ = wanted;
            AppLogger::services().error(
                QStringLiteral("hot key %1 not registered: %2")
                    .arg(QString::fromStdString(HotKeyFormatting::display(*wanted)), hotKeyErrorText(*error)));
        }
    }
    void shutdown() override { service_->unregisterAll(); }

private:
    std::shared_ptr<HotKeyService> service_;
    AppEnvironment& root_;
    std::shared_ptr<WorkspaceClient> workspace_;
    // The settings' key whose failed registration was logged last.
    std::optional<HotKeyCombination> loggedFailure_;
    std::shared_ptr<ApplicationToRestore> applicationToRestore_ =
        std::make_shared<ApplicationToRestore>(std::string(BrandConfig::appName));
};

}  // namespace

ComponentFactory hotKeyComponent() {
    return providing<HotKeyService, HotKeyComponent>([](AppEnvironment& root) {
        return std::make_shared<HotKeyService>(root.clients().obtain<GlobalKeyGrabClient>());
    });
}

}  // namespace nimbrel
