#pragma once

namespace nimbrel {

// Why an event left the router: its presentation ended normally, or the router removed it (suppressed,
// stale, pushed out of a full queue, or cleared).
enum class DismissReason { completed, dropped };

}  // namespace nimbrel
