#include "core/time/ManualTimeSource.h"

#include <algorithm>
#include <optional>

namespace nimbrel {

// One wait on the manual source. Its cancellation handler refers to the source and the wait's id only,
// so it never touches a wait that has already been resumed.
class ManualTimeSource::Wait final : public SleepWait {
public:
    Wait(ManualTimeSource& source, MonotonicInstant deadline) noexcept : source_(source), deadline_(deadline) {}

    bool park(std::coroutine_handle<> caller, std::stop_token token) override {
        const std::uint64_t id = source_.takeID();
        caller_ = caller;
        // May run at once when the task is already cancelled: it then records the id as cancelled.
        onCancel_.emplace(std::move(token), Cancel{&source_, id});
        return source_.parkOrFinish(id, deadline_, *this);
    }

    bool finish() override {
        onCancel_.reset();
        return cancelled_;
    }

    void resume(bool cancelled) {
        cancelled_ = cancelled;
        caller_.resume();
    }

    void failAtOnce() noexcept { cancelled_ = true; }

private:
    struct Cancel {
        ManualTimeSource* source;
        std::uint64_t id;
        void operator()() const { source->cancel(id); }
    };

    ManualTimeSource& source_;
    const MonotonicInstant deadline_;
    std::coroutine_handle<> caller_;
    bool cancelled_ = false;
    std::optional<std::stop_callback<Cancel>> onCancel_;
};

MonotonicInstant ManualTimeSource::now() const {
    const std::lock_guard guard(lock_);
    return current_;
}

Sleep ManualTimeSource::sleepUntil(MonotonicInstant deadline) {
    return Sleep(std::make_unique<Wait>(*this, deadline));
}

std::uint64_t ManualTimeSource::takeID() {
    const std::lock_guard guard(lock_);
    return ++nextID_;
}

bool ManualTimeSource::parkOrFinish(std::uint64_t id, MonotonicInstant deadline, Wait& wait) {
    const std::lock_guard guard(lock_);
    if (cancelledIDs_.erase(id) > 0) {
        wait.failAtOnce();
        return false;
    }
    if (current_ >= deadline) {
        return false;
    }
    sleepers_.push_back(Sleeper{id, deadline, &wait});
    return true;
}

void ManualTimeSource::cancel(std::uint64_t id) {
    Wait* parked = nullptr;
    {
        const std::lock_guard guard(lock_);
        const auto found =
            std::find_if(sleepers_.begin(), sleepers_.end(), [id](const Sleeper& sleeper) { return sleeper.id == id; });
        if (found == sleepers_.end()) {
            // Not parked yet (or already finished: ids are never reused, so the entry then stays inert).
            cancelledIDs_.insert(id);
            return;
        }
        parked = found->wait;
        sleepers_.erase(found);
    }
    parked->resume(true);
}

void ManualTimeSource::advance(Duration delta) {
    std::vector<Sleeper> due;
    {
        const std::lock_guard guard(lock_);
        current_ += delta;
        const MonotonicInstant reached = current_;
        const auto staying =
            std::stable_partition(sleepers_.begin(), sleepers_.end(),
                                  [reached](const Sleeper& sleeper) { return sleeper.deadline <= reached; });
        due.assign(sleepers_.begin(), staying);
        sleepers_.erase(sleepers_.begin(), staying);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Sleeper& a, const Sleeper& b) { return a.deadline < b.deadline; });
    for (const Sleeper& sleeper : due) {
        sleeper.wait->resume(false);
    }
}

std::size_t ManualTimeSource::pendingSleeperCount() const {
    const std::lock_guard guard(lock_);
    return sleepers_.size();
}

}  // namespace nimbrel
