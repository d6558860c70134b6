/*
 * Holds one application identifier until take(): a press with nothing in front clears it, and the
 * program's own identifier leaves it alone.
 */
#include "app/hotkey/ApplicationToRestore.h"

#include <utility>

namespace nimbrel {

void ApplicationToRestore::noteHotKey(const std::optional<std::string>& frontmost) {
    if (!frontmost) {
        application_.reset();
    } else if (*frontmost != ownIdentifier_) {
        application_ = frontmost;
    }
}

std::optional<std::string> ApplicationToRestore::take() {
    // Moving out alone would leave the optional holding a moved-from string; the exchange empties
    // it.
    return std::exchange(application_, std::nullopt);
}

}  // namespace nimbrel
