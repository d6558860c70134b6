#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// A desktop of the test's own: the XDG data and config folders that stand in for the user's and the
// system's, where the test installs application entries and MIME associations. The process's XDG variables
// name them from the desktop's making to the process's end: GIO keeps the folders it read first, so a process
// makes its desktop before GIO first reads them (and before its first thread: the environment is not changed
// once a second thread runs) and keeps it. Each entry's launch creates its file in `launches()`.
class TestDesktop {
public:
    TestDesktop();

    // Installs "<identifier>.desktop" with the further lines of its group ("MimeType=text/calendar;").
    void install(const std::string& identifier, const std::string& lines = "") const;
    std::filesystem::path launches() const { return folder_ / "launches"; }
    // Whether the application's launch created its file, waiting for it on the event loop; the file is
    // removed, so that a later launch is seen again.
    bool launched(const std::string& identifier) const;
    // Forgets the launches so far.
    void clearLaunches() const;
    const std::filesystem::path& config() const { return config_; }

private:
    const ScratchFolder folder_;
    const std::filesystem::path data_ = folder_ / "data";
    const std::filesystem::path config_ = folder_ / "config";
};

// The one desktop of a test process, made by a global test environment before the process's first test (and
// its first thread), and kept to the process's end (none in a process that runs one test in an environment of
// its own, `ranInItsOwnProcess`):
// GIO keeps the data folders it read first, and any test (one reading GIO's settings, say) may be the first to
// read them. `install` puts in the entries the process's tests use.
class ProcessDesktop final : public ::testing::Environment {
public:
    explicit ProcessDesktop(std::function<void(const TestDesktop&)> install) : install_(std::move(install)) {}

    void SetUp() override;
    const TestDesktop* operator->() const { return &*desktop_; }

private:
    std::function<void(const TestDesktop&)> install_;
    std::optional<TestDesktop> desktop_;
};

// Registers the process's desktop; called once, at namespace scope of the test file that uses it.
const ProcessDesktop& addProcessDesktop(std::function<void(const TestDesktop&)> install);

}  // namespace nimbrel::testing_support
