#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/shell/DiagnosticsExporterInput.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "platform/login/AutostartClient.h"

namespace nimbrel {

// Keeps the desktop's autostart entry in step with the wish to start at login, and tells what the desktop
// says of it. The wish itself lives in the settings. The item is written or removed on `disk` (the
// program's file writer), never on the main thread; the outcome comes back through `mainExecutor`. Main
// thread only.
class LaunchAtLoginService {
public:
    using State = AutostartState;

    // `executable` is what starts at login: absent where no desktop entry can name the program, whose
    // autostart entry is then unsupported. The main executor outlives the service.
    LaunchAtLoginService(std::shared_ptr<AutostartClient> client, std::optional<std::filesystem::path> executable,
                         std::shared_ptr<Executor> disk, Executor& mainExecutor);

    // What the desktop says now; read anew at every call. This desktop never asks the user to approve a
    // autostart entry, so requiresApproval does not occur.
    State state() const;

    // Makes the autostart entry match `desired`. Nothing is done when the last reconciliation that
    // succeeded had the same wish. When it ends, an error of the desktop is recorded and logged.
    void reconcile(bool desired);

    // Grows after every reconciliation that reached the desktop or found nothing to do; views that show
    // state() read it again then. Whoever wants state() read again may raise it too.
    ObservableReader<std::uint64_t> stateRevision() const { return ObservableReader(stateRevision_); }
    void refreshState() { stateRevision_.set(stateRevision_.value() + 1); }
    ObservableReader<bool> lastReconciliationFailed() const { return ObservableReader(lastReconciliationFailed_); }
    // The wish of the last reconciliation that succeeded; absent before it and after a failure.
    std::optional<bool> lastReconciledDesired() const { return lastReconciledDesired_; }

private:
    // Back on the main thread with what a reconciliation came to.
    void reconciled(bool desired, const std::optional<AutostartError>& error);

    std::shared_ptr<AutostartClient> client_;
    std::optional<std::filesystem::path> executable_;
    ObservableValue<std::uint64_t> stateRevision_{0};
    ObservableValue<bool> lastReconciliationFailed_{false};
    std::optional<bool> lastReconciledDesired_;
    std::shared_ptr<Executor> disk_;
    Executor& mainExecutor_;
    ThreadAffinity affinity_{"LaunchAtLoginService"};
    LifetimeGuard<LaunchAtLoginService> lifetime_{this, "LaunchAtLoginService"};
};

}  // namespace nimbrel
