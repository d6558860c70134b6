#pragma once

namespace nimbrel {

// Why the island is expanded; decides which inputs collapse it and whether focus goes back to the
// application that was active before.
enum class ExpansionSource { hover, click, hotkey, drag };

}  // namespace nimbrel
