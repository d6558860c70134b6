/*
 * Fetches the release manifest, compares it with the installed version and publishes the result as
 * observable state. Callers that ask during a fetch join it instead of starting another. A
 * generation number, raised by each new fetch and by each cancel, tells a current result from an
 * abandoned one: only a current one changes the state, while callers of an abandoned one get a
 * default outcome. Automatic checks use the same path and also store the time of their success or
 * failure, from which the next due time is worked out.
 */
#include "app/updates/UpdateChecker.h"

#include "core/updates/ReleaseManifest.h"
#include "platform/files/StateStore.h"
#include "platform/updates/UpdateServiceAddresses.h"

namespace nimbrel {

namespace {

std::optional<WallInstant> storedDate(const StateStore& stateStore, const char* key) {
    // A missing or unreadable entry gives no date, rather than the reference date that a plain 0
    // would mean.
    bool isNumber = false;
    const double seconds = stateStore.value(QString::fromLatin1(key)).toDouble(&isNumber);
    return isNumber ? WallInstant::fromSecondsSinceReferenceDate(seconds) : std::nullopt;
}

// Given to newerRelease as the step that screens a download link; an absent link goes through the
// same call.
std::string trustedDownloadText(const std::optional<std::string>& url) {
    const std::optional<QString> text = url ? std::optional(QString::fromStdString(*url)) : std::nullopt;
    return UpdateService::trustedDownloadURL(text).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

UpdateChecker::UpdateChecker(ReleaseManifestClient& service, Installed installed, const WallClock& clock,
                             StateStore& stateStore)
    : service_(service), installed_(std::move(installed)), clock_(clock), stateStore_(stateStore) {}

UpdateChecker::~UpdateChecker() {
    // The stop below completes the fetch at once; its completion must find the checker gone.
    lifetime_.end();
    // Waiting callers are dropped without being called, since what they report on is going away.
    waiters_.clear();
    if (inFlight_) inFlight_->request_stop();
}

void UpdateChecker::check(OutcomeHandler done) {
    // Tagged with the fetch that will answer it. With the generation at 4 and nothing in flight,
    // the caller gets 5 and the fetch below becomes 5; during fetch 5 a further caller also gets
    // 5.
    waiters_.push_back({checkGeneration_ + (inFlight_ ? 0 : 1), std::move(done)});
    if (inFlight_) return;
    const std::int64_t generation = ++checkGeneration_;
    // Kept so that cancel can put back what was shown before.
    stateBeforeCheck_ = state_.value();
    state_.set(UpdateCheckState::checking());
    // Must exist before the fetch, which takes its token and may complete during the call.
    inFlight_.emplace();
    service_.fetch(inFlight_->get_token(), [owner = lifetime_.weak(), generation](ManifestDownloadResult downloaded) {
        if (UpdateChecker* const checker = owner.get()) checker->finish(generation, downloaded);
    });
}

void UpdateChecker::finish(std::int64_t generation, const ManifestDownloadResult& downloaded) {
    const bool current = generation == checkGeneration_;
    // Only a current result may clear this: after a cancel and a new check it belongs to the newer
    // fetch.
    if (current) inFlight_.reset();
    const UpdateCheckOutcome outcome = current ? publish(decide(downloaded)) : UpdateCheckOutcome{};
    // Only the callers of this fetch hear of it; each learns the outcome while its generation holds.
    std::vector<Waiter> waiting;
    std::erase_if(waiters_, [&](Waiter& waiter) {
        // Starting from 0, a check is 1, a cancel makes it 2 and another check 3. When fetch 1
        // completes, its caller is taken out and caller 3 keeps waiting.
        if (waiter.generation > generation) return false;
        waiting.push_back(std::move(waiter));
        return true;
    });
    for (Waiter& waiter : waiting) {
        // Handlers run from a separate list because they may call check or cancel themselves. If
        // one does so and raises the generation, the callers after it get a default outcome.
        waiter.done(current && waiter.generation == checkGeneration_ ? outcome : UpdateCheckOutcome{});
    }
}

// Has three results: a failure, which includes a manifest that cannot be read; a newer release; or
// an empty optional, meaning up to date.
UpdateChecker::FetchResult UpdateChecker::decide(const ManifestDownloadResult& downloaded) const {
    if (const auto* failure = std::get_if<UpdateCheckFailure>(&downloaded)) return *failure;
    const auto manifest = readReleaseManifest(std::get<std::string>(downloaded));
    if (!manifest) return UpdateCheckFailure::invalidResponse;
    return newerRelease(*manifest, installed_.version, installed_.build, trustedDownloadText);
}

UpdateCheckOutcome UpdateChecker::publish(const FetchResult& result) {
    const WallInstant checkedAt = clock_.now();
    // Failures count as checks too, but they leave the last success and the last known update as
    // they were.
    lastCheckedAt_.set(checkedAt);
    if (const auto* failure = std::get_if<UpdateCheckFailure>(&result)) {
        state_.set(UpdateCheckState::failedWith(*failure));
        return {};
    }
    lastSuccessfulCheckAt_.set(checkedAt);
    const std::optional<UpdateRelease>& found = std::get<std::optional<UpdateRelease>>(result);
    if (!found) {
        lastKnownUpdate_.set(std::nullopt);
        state_.set(UpdateCheckState::upToDate());
        return {UpdateCheckOutcome::Kind::upToDate};
    }
    state_.set(UpdateCheckState::available(*found));
    // The state is published first, and the callback runs only when storing the release returns
    // true.
    if (lastKnownUpdate_.set(*found) && onUpdateFound) onUpdateFound(*found);
    return {UpdateCheckOutcome::Kind::updateAvailable, *found};
}

void UpdateChecker::cancel() {
    // Raised before the stop request, which may complete the fetch at once; finish then treats the
    // result as abandoned and still answers its callers.
    ++checkGeneration_;
    std::optional<std::stop_source> abandoned = std::exchange(inFlight_, std::nullopt);
    // Leaves the state alone when no check is showing, so a finished result is not replaced by an
    // older one.
    if (state_.value().phase == UpdateCheckState::Phase::checking) state_.set(stateBeforeCheck_);
    if (abandoned) abandoned->request_stop();
}

AutomaticCheckRecord UpdateChecker::automaticRecord() const {
    return {storedDate(stateStore_, lastAutomaticSuccessKey), storedDate(stateStore_, lastAutomaticFailureKey)};
}

Duration UpdateChecker::nextAutomaticCheckDelay(Duration minimum) const {
    return automaticRecord().nextDelay(clock_.now(), minimum);
}

// Calls done with no value when checking is off or not yet due, and otherwise with the outcome of
// the check.
void UpdateChecker::checkAutomaticallyIfDue(bool enabled, std::function<void(std::optional<UpdateCheckOutcome>)> done) {
    if (!enabled || !automaticRecord().isDue(clock_.now())) {
        done(std::nullopt);
        return;
    }
    // Worked out as check does it, and before calling it, because check raises the generation.
    const std::int64_t expected = checkGeneration_ + (inFlight_ ? 0 : 1);
    check([owner = lifetime_.weak(), expected, done = std::move(done)](UpdateCheckOutcome outcome) {
        UpdateChecker* const checker = owner.get();
        // A cancelled check fails this test, so it is stored neither as a success nor as a
        // failure.
        if (checker && checker->checkGeneration_ == expected) {
            const QVariant now(checker->clock_.now().secondsSinceReferenceDate());
            if (outcome.kind == UpdateCheckOutcome::Kind::unknown) {
                // The date of the last success stays beside the failure; a later success removes
                // the failure date.
                checker->stateStore_.setValue(QString::fromLatin1(lastAutomaticFailureKey), now);
            } else {
                checker->stateStore_.setValue(QString::fromLatin1(lastAutomaticSuccessKey), now);
                checker->stateStore_.remove(QString::fromLatin1(lastAutomaticFailureKey));
            }
        }
        done(std::move(outcome));
    });
}

}  // namespace nimbrel
