#pragma once

#include <string_view>

namespace nimbrel::MediaReplyTokens {

// Answered by the running-application guard when the player is not running.
inline constexpr std::string_view notRunning = "nimbrel.player.not-running";
// The last line of every command script: the command was sent.
inline constexpr std::string_view commandPerformed = "nimbrel.player.command-performed";
// Answered by a command the player cannot carry out in its current context.
inline constexpr std::string_view unsupported = "nimbrel.player.unsupported";
// The whole reply of a metadata query when the player is stopped.
inline constexpr std::string_view stopped = "stopped";
// Separates the fields of a metadata reply (character 31).
inline constexpr char fieldSeparator = '\x1f';

}  // namespace nimbrel::MediaReplyTokens
