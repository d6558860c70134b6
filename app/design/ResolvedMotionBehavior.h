#pragma once

namespace nimbrel {

// The one motion level views follow, resolved from the user's intensity and the system's Reduce Motion.
enum class ResolvedMotionBehavior { off, reduced, full };

}  // namespace nimbrel
