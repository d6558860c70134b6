#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "app/components/AutomaticCueGate.h"
#include "app/services/SystemSoundService.h"
#include "app/shell/AppComponent.h"
#include "app/shell/AppEnvironment.h"
#include "app/sources/SourceCoordinator.h"
#include "core/settings/SettingsSchema.h"

namespace nimbrel {

// The component of a source whose glances a person switches in its notification settings and whose
// cues the automatic cue gate opens and closes: it registers the source with the coordinator, hands it
// the system sound service, and keeps its notification settings and its gate in step with the document.
// `sourceSwitch` is the source's switch in the sources settings, `notificationSettings` its section of the
// notification settings.
template <typename Source, HUDKind kind, bool SourceSettings::*sourceSwitch, auto notificationSettings>
class CueGatedSourceComponent final : public AppComponent {
public:
    CueGatedSourceComponent(std::shared_ptr<Source> source, AppEnvironment& root)
        : source_(std::move(source)),
          root_(root),
          cueGate_(root, kind, sourceSwitch,
                   [source = source_.get()](bool open) { source->setNotificationsEnabled(open); }) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        cueGate_.followNotificationPause();
        source_->setSoundService(root_.registry().lookup<SystemSoundService>());
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        source_->setNotificationSettings(document.notifications.*notificationSettings);
        cueGate_.apply(document);
    }
    void shutdown() override { cueGate_.close(); }

private:
    std::shared_ptr<Source> source_;
    AppEnvironment& root_;
    AutomaticCueGate cueGate_;
};

}  // namespace nimbrel
