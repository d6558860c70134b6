#pragma once

#include <filesystem>
#include <optional>

namespace nimbrel::UserFolders {

// The user's XDG base folders. Each is its variable when that holds an absolute path (a relative one is
// ignored, as the base directory rules say), else its default inside the home folder. Not created.

// $XDG_CONFIG_HOME, else ~/.config: what the user configures.
std::filesystem::path configHome();
// $XDG_STATE_HOME, else ~/.local/state: what the program keeps between runs that is not configuration.
std::filesystem::path stateHome();
// $XDG_CACHE_HOME, else ~/.cache: what can be made again.
std::filesystem::path cacheHome();
// $XDG_DATA_HOME, else ~/.local/share: data, where earlier versions kept the program's files.
std::filesystem::path dataHome();

// The user's private folder for sockets and other runtime files: $XDG_RUNTIME_DIR, else a folder of
// Qt's choosing that only the user may enter. Nothing when neither is usable (Qt's fallback in the
// temporary folder taken by another user, or no folder at all).
std::optional<std::filesystem::path> runtime();

// The folder of the entries the desktop starts at login: "autostart" in the config home.
std::filesystem::path autostart();

}  // namespace nimbrel::UserFolders
