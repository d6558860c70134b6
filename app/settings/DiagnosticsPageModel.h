#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/SourceReadinessPolicy.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"

namespace nimbrel {

// What the diagnostics page's own run is keyed by: the sources section, and the source coordinator's
// applied revision, which moves once the coordinator has started or stopped sources for an edit.
struct DiagnosticsRefreshKey {
    SourceSettings sources;
    std::uint64_t coordinatorRevision = 0;
    bool operator==(const DiagnosticsRefreshKey&) const = default;
};

// Where the diagnostics page gathers what it shows. Each operation calls back once, on the main thread.
struct DiagnosticsPageRoutes {
    // Reads the permissions and the autostart entry again.
    std::function<void(std::function<void()>)> refreshSystemState;
    std::function<void(std::function<void(std::vector<SourceCapabilities>)>)> capabilitiesSnapshot;
    // The plain-text report made with these capability records, without reading the system again.
    std::function<void(std::vector<SourceCapabilities>, std::function<void(std::string)>)> report;
    std::function<SourceSettings()> sourceSettings;
    std::function<bool()> safeMode;
};

// The diagnostics page's refresh runs. A run reads the system again, takes one capability snapshot and
// makes the report with it, then derives the readiness entries from the same snapshot. Every run takes
// a number; after each step it stops when it has been cancelled or a newer run began, writing nothing,
// and only the newest run clears `isRefreshing`. The page's own run is keyed (DiagnosticsRefreshKey)
// and cancelled when the key changes or the page leaves the screen; a run of the Refresh button is
// cancelled by neither. A run that outlives the model writes nothing. Main thread only.
class DiagnosticsPageModel final {
public:
    explicit DiagnosticsPageModel(DiagnosticsPageRoutes routes);

    // The page is on screen with this key: starts the keyed run, or a new one in place of the running
    // one when the key differs.
    void show(const DiagnosticsRefreshKey& key);
    // The page left the screen: the keyed run is cancelled.
    void hide();
    // The Refresh button's run.
    void refresh();

    ObservableReader<std::string> report() const { return ObservableReader(report_); }
    ObservableReader<std::vector<SourceReadinessItem>> readiness() const { return ObservableReader(readiness_); }
    ObservableReader<bool> isRefreshing() const { return ObservableReader(isRefreshing_); }

private:
    struct Run {
        std::int64_t generation;
        // The keyed run's number, absent for a run of the button.
        std::optional<std::uint64_t> keyedRun;
    };

    void start(Run run);
    // The run goes on: not cancelled and still the newest. When it does not, it ends here.
    bool passesCheckpoint(const Run& run);
    void end(const Run& run);
    void afterSystemState(const Run& run);
    void afterSnapshot(const Run& run, std::vector<SourceCapabilities> snapshot);

    DiagnosticsPageRoutes routes_;
    ObservableValue<std::string> report_;
    ObservableValue<std::vector<SourceReadinessItem>> readiness_;
    ObservableValue<bool> isRefreshing_{false};
    std::int64_t refreshGeneration_ = 0;
    std::uint64_t keyedRun_ = 0;
    std::optional<DiagnosticsRefreshKey> shownKey_;
    LifetimeGuard<DiagnosticsPageModel> lifetime_{this, "DiagnosticsPageModel"};
};

}  // namespace nimbrel
