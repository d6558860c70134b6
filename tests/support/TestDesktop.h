#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QByteArray>

#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// Points one environment variable elsewhere for the life of the value, then restores it.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const std::filesystem::path& value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    QByteArray previous_;
    bool wasSet_;
};

// A desktop of the test's own: the XDG data and config folders that stand in for the user's and the
// system's, where the test installs application entries and MIME associations. GIO keeps the folders it
// read first, so a process makes its desktop before GIO first reads them and keeps it. Each entry's
// launch creates its file in `launches()`.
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
    const EnvironmentOverride dataHome_{"XDG_DATA_HOME", data_};
    const EnvironmentOverride dataDirs_{"XDG_DATA_DIRS", data_};
    const EnvironmentOverride configHome_{"XDG_CONFIG_HOME", config_};
    const EnvironmentOverride configDirs_{"XDG_CONFIG_DIRS", config_};
};

// The one desktop of a test process, made by a global test environment before the process's first test:
// GIO keeps the data folders it read first, and any test (one reading GIO's settings, say) may be the first to
// read them. `install` puts in the entries the process's tests use.
class ProcessDesktop final : public ::testing::Environment {
public:
    explicit ProcessDesktop(std::function<void(const TestDesktop&)> install) : install_(std::move(install)) {}

    void SetUp() override;
    void TearDown() override { desktop_.reset(); }
    const TestDesktop* operator->() const { return &*desktop_; }

private:
    std::function<void(const TestDesktop&)> install_;
    std::optional<TestDesktop> desktop_;
};

// Registers the process's desktop; called once, at namespace scope of the test file that uses it.
const ProcessDesktop& addProcessDesktop(std::function<void(const TestDesktop&)> install);

}  // namespace nimbrel::testing_support
