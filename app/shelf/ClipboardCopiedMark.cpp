#include "app/shelf/ClipboardCopiedMark.h"

namespace nimbrel {

void ClipboardCopiedMark::markCopied() {
    ++copyGeneration_;
    copied_.set(true);
    // Replacing the handle cancels the wait under way.
    wait_ = spawn(hideAfterDelay(lifetime_.weak(), clock_, copyGeneration_));
}

Task ClipboardCopiedMark::hideAfterDelay(WeakReference<ClipboardCopiedMark> owner, TimeSource& clock,
                                         std::uint64_t generation) {
    co_await clock.sleepFor(shownFor);
    ClipboardCopiedMark* const mark = owner.get();
    if (mark && mark->copyGeneration_ == generation) mark->copied_.set(false);
}

}  // namespace nimbrel
