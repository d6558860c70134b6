#pragma once

#include <cstdint>
#include <memory>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// The check mark of a clipboard card after a successful copy: shown at once, and gone 1.2 s after the
// last copy on the program's continuous clock; each further copy starts the wait anew and a cancelled
// wait writes nothing. Its wait holds it weakly, so it lives in a shared_ptr. Main thread only (the
// continuous clock wakes its sleepers there).
class ClipboardCopiedMark : public std::enable_shared_from_this<ClipboardCopiedMark> {
    class Passkey {
        friend class ClipboardCopiedMark;
        explicit Passkey() = default;
    };

public:
    static constexpr Duration shownFor = Duration::milliseconds(1200);

    // `clock` outlives the waits.
    static std::shared_ptr<ClipboardCopiedMark> create(TimeSource& clock);
    ClipboardCopiedMark(Passkey, TimeSource& clock) : clock_(clock) {}
    ClipboardCopiedMark(const ClipboardCopiedMark&) = delete;
    ClipboardCopiedMark& operator=(const ClipboardCopiedMark&) = delete;

    ObservableReader<bool> copied() const { return ObservableReader(copied_); }
    // Counts the successful copies; only grows (wrapping past its largest value).
    std::uint64_t copyGeneration() const { return copyGeneration_; }

    // A copy succeeded: shows the mark and starts the wait over.
    void markCopied();

private:
    static Task hideAfterDelay(std::weak_ptr<ClipboardCopiedMark> owner, TimeSource& clock, std::uint64_t generation);

    TimeSource& clock_;
    ObservableValue<bool> copied_{false};
    std::uint64_t copyGeneration_ = 0;
    TaskHandle wait_;
};

}  // namespace nimbrel
