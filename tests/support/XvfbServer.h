#pragma once

#include <optional>
#include <string>
#include <utility>

#include <sys/types.h>

namespace nimbrel::testing_support {

// A private X server for the tests that need a real one: Xvfb on a free display of its own choosing
// (-displayfd), with one 1920 × 1080 screen, no TCP listener, stopped when the object goes.
class XvfbServer {
public:
    // The running server, or nothing (and `failure` says why) when Xvfb cannot start.
    static std::optional<XvfbServer> start(std::string& failure);
    ~XvfbServer();
    XvfbServer(XvfbServer&& other) noexcept;
    XvfbServer& operator=(XvfbServer&&) = delete;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The display name to connect to, e.g. ":7".
    const std::string& display() const { return display_; }

private:
    XvfbServer(pid_t process, std::string display) : process_(process), display_(std::move(display)) {}

    pid_t process_;
    std::string display_;
};

// The test program's application on its own Xvfb server, Qt's xcb platform: made on first use, before
// any other use of qtApplication() in the program; null (and `failure` says why) when Xvfb cannot start.
// The server lives until the program ends.
class QApplication* qtApplicationOnXvfb(std::string& failure);

}  // namespace nimbrel::testing_support
