#pragma once

namespace nimbrel {

// The outcome of one player command.
enum class MediaActionResult {
    success,
    // The player is not running.
    notRunning,
    // The user has not allowed this program to control the player.
    automationDenied,
    failed,
};

}  // namespace nimbrel
