#pragma once

#include <filesystem>
#include <optional>

namespace nimbrel::UserFolders {

// The user's folder for application data that the user does not edit by hand: the XDG data home
// ($XDG_DATA_HOME, else ~/.local/share). Applications keep a folder of their own inside it.
std::filesystem::path applicationSupport();

// The user's private folder for sockets and other runtime files: $XDG_RUNTIME_DIR, else a folder of
// Qt's choosing that only the user may enter. Nothing when neither is usable (Qt's fallback in the
// temporary folder taken by another user, or no folder at all).
std::optional<std::filesystem::path> runtime();

// The folder of the entries the desktop starts at login: "autostart" in the XDG config home
// ($XDG_CONFIG_HOME, else ~/.config).
std::filesystem::path autostart();

}  // namespace nimbrel::UserFolders
