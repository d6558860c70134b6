#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/settings/DiagnosticsPageModel.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nimbrel {

class SettingsStatusLine;
class SourceReadinessList;

// What the diagnostics page works with besides the settings. Main thread only.
struct DiagnosticsPaneServices {
    DiagnosticsPageRoutes routes;
    ObservableReader<bool> safeMode;
    ObservableReader<bool> recoveredFromCorruption;
    ObservableReader<std::optional<bool>> copySucceeded;
    // Puts a fresh report on the clipboard; calls back once it has returned.
    std::function<void(std::function<void()>)> copyReport;
    std::function<void()> submitTestEvent;
    ObservableReader<std::uint64_t> coordinatorRevision;
};

// The Diagnostics tab: the notice of recovered settings, the setup check, and the report with its copy
// and test-event buttons. The report and the setup check come from one refresh run (DiagnosticsPageModel)
// keyed by the sources section while the page is on screen.
class DiagnosticsView : public SettingsForm {
public:
    DiagnosticsView(const SettingsPaneEnvironment& environment, DiagnosticsPaneServices services,
                    QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render();

    SettingsPaneEnvironment environment_;
    DiagnosticsPaneServices services_;
    std::shared_ptr<DiagnosticsPageModel> model_;
    bool isCopying_ = false;
    QWidget* recoveredNotice_;
    SourceReadinessList* readiness_;
    QPushButton* refreshButton_;
    QPlainTextEdit* report_;
    QPushButton* copyButton_;
    SettingsStatusLine* copyOutcome_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
