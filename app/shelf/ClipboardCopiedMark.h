#pragma once

#include <cstdint>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// The check mark of a clipboard card after a successful copy: shown at once, and gone 1.2 s after the
// last copy on the program's continuous clock; each further copy starts the wait anew and a cancelled
// wait writes nothing. Main thread only (the continuous clock wakes its sleepers there).
class ClipboardCopiedMark {
public:
    static constexpr Duration shownFor = Duration::milliseconds(1200);

    // `clock` outlives the waits.
    explicit ClipboardCopiedMark(TimeSource& clock) : clock_(clock) {}

    ObservableReader<bool> copied() const { return ObservableReader(copied_); }
    // Counts the successful copies; only grows (wrapping past its largest value).
    std::uint64_t copyGeneration() const { return copyGeneration_; }

    // A copy succeeded: shows the mark and starts the wait over.
    void markCopied();

private:
    static Task hideAfterDelay(WeakReference<ClipboardCopiedMark> owner, TimeSource& clock, std::uint64_t generation);

    TimeSource& clock_;
    ObservableValue<bool> copied_{false};
    std::uint64_t copyGeneration_ = 0;
    TaskHandle wait_;
    LifetimeGuard<ClipboardCopiedMark> lifetime_{this, "ClipboardCopiedMark"};
};

}  // namespace nimbrel
