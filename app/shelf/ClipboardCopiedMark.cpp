#include "app/shelf/ClipboardCopiedMark.h"

namespace nimbrel {

std::shared_ptr<ClipboardCopiedMark> ClipboardCopiedMark::create(TimeSource& clock) {
    return std::make_shared<ClipboardCopiedMark>(Passkey(), clock);
}

void ClipboardCopiedMark::markCopied() {
    ++copyGeneration_;
    copied_.set(true);
    // Replacing the handle cancels the wait under way.
    wait_ = spawn(hideAfterDelay(weak_from_this(), clock_, copyGeneration_));
}

Task ClipboardCopiedMark::hideAfterDelay(std::weak_ptr<ClipboardCopiedMark> owner, TimeSource& clock,
                                         std::uint64_t generation) {
    co_await clock.sleepFor(shownFor);
    const auto mark = owner.lock();
    if (mark && mark->copyGeneration_ == generation) mark->copied_.set(false);
}

}  // namespace nimbrel
