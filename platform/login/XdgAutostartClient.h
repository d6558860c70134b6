#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/FileSystemClient.h"
#include "platform/login/AutostartClient.h"

namespace nimbrel {

// The autostart entry as an XDG autostart entry: the file `entry` (in the autostart folder of the XDG
// config home) that names the program, written whole or not at all through `files`. The program starts
// at login while the entry is there and the session would start it, read as the session reads entries:
// a well-formed entry, neither hidden ("Hidden" true, the desktop's way of deleting it) nor switched off
// ("X-GNOME-Autostart-enabled" not true). Registering writes the entry anew, which repairs one that was
// switched off. It keeps nothing between calls, so calls may come from any thread.
class XdgAutostartClient final : public AutostartClient {
public:
    static constexpr const char* name = "XDG autostart";
    // Far more than an entry holds; a larger file is no entry of ours.
    static constexpr std::size_t maximumEntrySize = 64 * 1024;

    // `applicationName` is the entry's "Name".
    XdgAutostartClient(std::shared_ptr<FileSystemClient> files, std::filesystem::path entry,
                       std::string applicationName);

    bool isRegistered() const override;
    std::optional<AutostartError> registerExecutable(const std::filesystem::path& executable) override;
    std::optional<AutostartError> unregister() override;

private:
    std::shared_ptr<FileSystemClient> files_;
    std::filesystem::path entry_;
    std::string applicationName_;
};

}  // namespace nimbrel
