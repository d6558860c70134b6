#pragma once

#include <filesystem>
#include <string>

#include <QProcess>
#include <QStringList>

#include "tests/support/ScratchFolder.h"

namespace nimbrel {

// A private sound server for one test: two null outputs, "one" (described "One", the default) and
// "two" ("Two"), listening on a socket in a scratch folder (or at `socket`, whose folder the test
// makes), with its home and runtime folders there too, so that it runs beside (or without) the user's
// own server, as root as well. `pactl` talks to it.
class TestSoundServer {
public:
    explicit TestSoundServer(std::filesystem::path socket = {});
    ~TestSoundServer();
    TestSoundServer(const TestSoundServer&) = delete;
    TestSoundServer& operator=(const TestSoundServer&) = delete;

    // Starts the server and waits until it answers; false (with `failure()` saying why) when it cannot.
    // `modules` are loaded too, each a module's name and arguments as `load-module` takes them.
    bool start(const QStringList& modules = {});
    // Kills the server at once, as a crash would.
    void kill();
    const std::string& failure() const { return failure_; }
    // The address clients connect to: "unix:" and the socket's path.
    std::string address() const;
    // Runs `pactl` against the server; false when it fails. Its standard output goes to `output`.
    bool pactl(const QStringList& arguments, std::string* output = nullptr) const;

private:
    testing_support::ScratchFolder folder_;
    std::filesystem::path socket_;
    QProcess server_;
    std::string failure_;
};

}  // namespace nimbrel
