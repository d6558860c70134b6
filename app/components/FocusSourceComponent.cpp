#include "app/components/FocusSourceComponent.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "app/components/CueGatedSourceComponent.h"
#include "app/sources/FocusSource.h"
#include "platform/focus/FocusStatusClientChooser.h"
#include "platform/focus/FocusStoreClientChooser.h"

namespace nimbrel {

namespace {

using FocusCueGatedComponent =
    CueGatedSourceComponent<FocusSource, HUDKind::focus, &SourceSettings::focusEnabled, &NotificationSettings::focus>;

// The Focus source's component. Where there is a Focus store (a simulated run), the store writes its
// first documents while the rest of the program is made and the island first drawn, and the source reads
// them when the sources start, at the end of the first costly settings; this waits for them there, before
// the sources' coordinator starts the source, for at most `firstDocumentsWait`: a disk that takes longer
// leaves the source to find the store when its documents come (it watches their folder). Later settings
// wait for nothing.
class FocusSourceComponent final : public AppComponent {
public:
    static constexpr std::chrono::seconds firstDocumentsWait{2};

    FocusSourceComponent(std::shared_ptr<FocusSource> source, std::shared_ptr<FocusStoreClient> store,
                         AppEnvironment& root)
        : gated_(std::move(source), root), store_(std::move(store)) {}

    void wire() override { gated_.wire(); }
    void applyImmediateSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        gated_.applyImmediateSettings(document, previous);
    }
    void applyExpensiveSettings(const SettingsSchema&, const std::optional<SettingsSchema>& previous) override {
        if (store_ && !previous) {
            store_->waitUntilWritten(std::chrono::steady_clock::now() + firstDocumentsWait);
        }
    }
    void shutdown() override { gated_.shutdown(); }

private:
    FocusCueGatedComponent gated_;
    std::shared_ptr<FocusStoreClient> store_;
};

}  // namespace

ComponentFactory focusSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        const auto store = root.clients().obtain<FocusStoreClient>();
        auto source = FocusSource::create(*platform.timeSource, root.registry().require<SystemStatusHub>(),
                                          platform.files, root.clients().obtain<FocusStatusClient>(),
                                          store ? std::optional(store->location()) : std::nullopt,
                                          *platform.mainExecutor);
        root.registry().provide<FocusSource>(source);
        return std::make_shared<FocusSourceComponent>(std::move(source), store, root);
    };
}

}  // namespace nimbrel
