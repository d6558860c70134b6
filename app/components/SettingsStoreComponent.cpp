/*
 * Connects the settings store to the root while the program runs. Wiring installs a change
 * callback that passes each changed document to applySettings(); shutdown removes it and then
 * saves.
 */
#include "app/components/SettingsStoreComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

class SettingsStoreComponent final : public AppComponent {
public:
    SettingsStoreComponent(std::shared_ptr<SettingsStore> settings, AppEnvironment& root)
        : settings_(std::move(settings)), root_(root.weakReference()) {}

    void wire() override {
        settings_->setOnChange([root = root_](const SettingsSchema& document) {
            // The root is reached weakly, so a change reported after it is gone is dropped.
            if (const auto environment = root.get()) {
                environment->applySettings(document);
            }
        });
    }
    void shutdown() override {
        // The callback goes first, so nothing the save reports can start another round of settings
        // application while the program shuts down.
        settings_->setOnChange({});
        // The program's exit waits for the file writer.
        settings_->save();
    }
    void fillDiagnostics(DiagnosticsExporter::Input& input) const override {
        input.settingsRecoveredFromCorruption = settings_->recoveredFromCorruption().value();
    }

private:
    std::shared_ptr<SettingsStore> settings_;
    WeakReference<AppEnvironment> root_;
};

}  // namespace

ComponentFactory settingsStoreComponent() {
    return providing<SettingsStore, SettingsStoreComponent>([](AppEnvironment& root) {
        const AppEnvironmentPlatform& platform = root.platform();
        return SettingsStore::create(platform.storage.settingsFolder, *platform.settingsSaveClock, *platform.wallClock,
                                     platform.fileWriter);
    });
}

}  // namespace nimbrel
