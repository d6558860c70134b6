#include "app/components/LaunchAtLoginComponent.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/login/LaunchAtLoginService.h"
#include "app/shell/AppLogger.h"
#include "platform/login/LoginItemClientChooser.h"

namespace nimbrel {

namespace {

class LaunchAtLoginComponent final : public AppComponent {
public:
    explicit LaunchAtLoginComponent(std::shared_ptr<LaunchAtLoginService> service) : service_(std::move(service)) {}

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        if (const auto error = service_->reconcile(document.general.launchAtLoginDesired)) {
            AppLogger::services().error(
                QStringLiteral("launch-at-login sync failed: %1").arg(QString::fromStdString(error->reason)));
        }
    }
    void fillDiagnostics(DiagnosticsReportInput& input) const override {
        input.launchAtLogin = service_->state();
        input.launchAtLoginLastOperationFailed = service_->lastReconciliationFailed().value();
    }

private:
    std::shared_ptr<LaunchAtLoginService> service_;
};

}  // namespace

ComponentFactory launchAtLoginComponent() {
    return providing<LaunchAtLoginService, LaunchAtLoginComponent>([](AppEnvironment& root) {
        const ProgramLocation& location = root.platform().programLocation;
        // An installed program lies in "<prefix>/bin"; a run from elsewhere cannot start at login.
        std::optional<std::filesystem::path> executable;
        if (location.isBundle) {
            executable = location.path / "bin" / "nimbrel";
        }
        return std::make_shared<LaunchAtLoginService>(root.clients().obtain<LoginItemClient>(), std::move(executable));
    });
}

}  // namespace nimbrel
