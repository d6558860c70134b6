/*
 * Builds a temporary folder tree with a settings file in it, and hands out an environment whose
 * variables lead a program into that tree. The folder names made in the constructor and the paths
 * in environment() have to agree, because nothing else connects the two. The destructor removes
 * the whole tree, so a program using it should have ended by then.
 */
#include "bench/startup/ScratchHome.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace nimbrel::bench {

namespace {

constexpr const char* everySourceOn = R"({
  "onboarding": {"welcomeShown": true, "hotkeyPromptSeen": true},
  "sources": {"volumeEnabled": true, "powerEnabled": true, "connectivityEnabled": true, "timerEnabled": true,
              "appleMusicEnabled": true, "spotifyEnabled": true, "calendarEnabled": true,
              "bluetoothAudioEnabled": true, "thingsEnabled": true, "focusEnabled": true,
              "clipboardHistoryEnabled": true}
}
)";

std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-startup-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so after the call `pattern` holds the name
    // of the folder it made.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    }
    return pattern;
}

}  // namespace

ScratchHome::ScratchHome() : root_(makeTemporaryFolder()) {
    for (const char* folder : {"data/Nimbrel", "config", "cache", "runtime"}) {
        std::filesystem::create_directories(root_ / folder);
    }
    // The XDG rules want the runtime folder open to its owner alone. `replace` sets exactly those
    // rights, whatever the umask left.
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    std::ofstream settings(root_ / "data/Nimbrel/settings.json");
    settings << everySourceOn;
    // Writes are buffered, so an error such as a full disk may show only at the flush; the
    // stream's destructor would swallow it.
    if (!settings.flush()) {
        throw std::runtime_error("cannot write the settings file in " + root_.string());
    }
}

ScratchHome::~ScratchHome() {
    // The error code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> ScratchHome::environment() const {
    std::vector<std::string> variables;
    for (const char* inherited : {"PATH", "LANG", "LC_ALL"}) {
        // A variable that is not set is left out, not passed on as an empty one.
        if (const char* value = std::getenv(inherited)) {
            variables.push_back(std::string(inherited) + "=" + value);
        }
    }
    const std::string root = root_.string();
    for (const std::string& own : {
             "HOME=" + root,
             "XDG_DATA_HOME=" + root + "/data",
             "XDG_CONFIG_HOME=" + root + "/config",
             "XDG_CACHE_HOME=" + root + "/cache",
             "XDG_RUNTIME_DIR=" + root + "/runtime",
             // Addresses where nothing listens: no bus and no sound server answer.
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + root + "/no-session-bus",
             "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + root + "/no-system-bus",
             "PULSE_SERVER=unix:" + root + "/no-sound-server",
         }) {
        variables.push_back(own);
    }
    return variables;
}

}  // namespace nimbrel::bench
