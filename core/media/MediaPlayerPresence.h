#pragma once

namespace nimbrel {

// What the program knows of a player: whether it runs, and else whether opening it would start it.
enum class MediaPlayerPresence {
    running,
    // It does not run; opening it starts it.
    startable,
    // The player known last does not run, and the program has no way to start it.
    notRunning,
    // No player is known: none runs, none was seen and none can be started.
    unknown,
    // Not read: the program has not looked for the player, or its first look has not been answered.
    unread,
    // The player is known not to be installed.
    notInstalled,
};

}  // namespace nimbrel
