#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableValue.h"
#include "core/time/WallClock.h"
#include "core/updates/AutomaticCheckSchedule.h"
#include "core/updates/UpdateCheckState.h"
#include "platform/updates/ManifestDownload.h"

namespace nimbrel {

class StateStore;

// What a caller of a check learns: the release found, that there is none, or nothing certain (the fetch
// failed, or its result was dropped).
struct UpdateCheckOutcome {
    enum class Kind { updateAvailable, upToDate, unknown };
    Kind kind = Kind::unknown;
    std::optional<UpdateRelease> release{};

    bool operator==(const UpdateCheckOutcome&) const = default;
};

// Finds out whether the release service offers a release newer than the running one, and publishes what
// it found. One fetch runs at a time and concurrent callers share it; a fetch publishes only while the
// generation it started under is current, so `cancel()` silences the one in flight. The automatic
// schedule checks again a day after a success and an hour after a failure, its two dates kept in the
// program's state file across launches. Main thread only; it downloads no release.
class UpdateChecker {
public:
    using OutcomeHandler = std::function<void(UpdateCheckOutcome)>;

    struct Installed {
        std::string version;
        std::string build;
    };

    // `service` must outlive the checker.
    UpdateChecker(ReleaseManifestClient& service, Installed installed, const WallClock& clock, StateStore& stateStore);
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;
    ~UpdateChecker();

    // Runs one fetch, or joins the one in progress (a joining caller publishes nothing of its own), and
    // hands the outcome to `done`.
    void check(OutcomeHandler done);
    // Runs `check` only when enabled and due, then records the automatic success or failure; `done` gets
    // nothing when the check did not run.
    void checkAutomaticallyIfDue(bool enabled, std::function<void(std::optional<UpdateCheckOutcome>)> done);
    // The wait until the next automatic check is due, never shorter than `minimum`.
    Duration nextAutomaticCheckDelay(Duration minimum) const;
    // Abandons the fetch in progress; a checking state goes back to what it was before.
    void cancel();

    const ObservableValue<UpdateCheckState>& state() const { return state_; }
    const ObservableValue<std::optional<WallInstant>>& lastCheckedAt() const { return lastCheckedAt_; }
    const ObservableValue<std::optional<WallInstant>>& lastSuccessfulCheckAt() const { return lastSuccessfulCheckAt_; }
    // The newer release the last successful fetch found; cleared when one finds none.
    const ObservableValue<std::optional<UpdateRelease>>& lastKnownUpdate() const { return lastKnownUpdate_; }
    // Called with a found release that differs from the one known before.
    std::function<void(const UpdateRelease&)> onUpdateFound;

    // Where the automatic schedule's dates are kept.
    static constexpr const char* lastAutomaticSuccessKey = "UpdateChecker.LastAutomaticSuccessAt";
    static constexpr const char* lastAutomaticFailureKey = "UpdateChecker.LastAutomaticFailureAt";

private:
    struct Waiter {
        std::int64_t generation;
        OutcomeHandler done;
    };
    using FetchResult = std::variant<std::optional<UpdateRelease>, UpdateCheckFailure>;

    FetchResult decide(const ManifestDownloadResult& downloaded) const;
    void finish(std::int64_t generation, const ManifestDownloadResult& downloaded);
    UpdateCheckOutcome publish(const FetchResult& result);
    AutomaticCheckRecord automaticRecord() const;

    ReleaseManifestClient& service_;
    Installed installed_;
    const WallClock& clock_;
    StateStore& stateStore_;
    std::int64_t checkGeneration_ = 0;
    std::optional<std::stop_source> inFlight_;
    std::vector<Waiter> waiters_;
    UpdateCheckState stateBeforeCheck_;
    ObservableValue<UpdateCheckState> state_;
    ObservableValue<std::optional<WallInstant>> lastCheckedAt_;
    ObservableValue<std::optional<WallInstant>> lastSuccessfulCheckAt_;
    ObservableValue<std::optional<UpdateRelease>> lastKnownUpdate_;
    LifetimeGuard<UpdateChecker> lifetime_{this, "UpdateChecker"};
};

}  // namespace nimbrel
