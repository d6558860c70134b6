#include "app/components/LaunchAtLoginComponent.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/login/LaunchAtLoginService.h"
#include "platform/login/AutostartClientChooser.h"
#include "platform/login/DesktopEntryExec.h"

namespace nimbrel {

namespace {

class LaunchAtLoginComponent final : public AppComponent {
public:
    explicit LaunchAtLoginComponent(std::shared_ptr<LaunchAtLoginService> service) : service_(std::move(service)) {}

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        service_->reconcile(document.general.launchAtLoginDesired);
    }
    void refreshSystemState(std::function<void()> done) override {
        service_->refreshState();
        done();
    }
    void fillDiagnostics(DiagnosticsExporter::Input& input) const override {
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
        // The executable that runs now starts at login, installed or not. A path no desktop entry can carry
        // leaves the item unsupported.
        std::filesystem::path executable = location.executable;
        std::optional<std::filesystem::path> startable;
        if (desktopEntryExecValue(executable)) {
            startable = std::move(executable);
        }
        // The entry is written by the program's file writer, which the exit waits for.
        return std::make_shared<LaunchAtLoginService>(root.clients().obtain<AutostartClient>(), std::move(startable),
                                                      root.platform().fileWriter, *root.platform().mainExecutor);
    });
}

}  // namespace nimbrel
