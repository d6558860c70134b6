/*
 * Points the XDG variables at scratch folders and fills them with desktop entries whose launch
 * touches a file named after the entry. That file is how a launch is seen: launched() waits for it
 * and clearLaunches() wipes them all. ProcessDesktop builds the desktop when the test framework
 * sets up its environments.
 */
#include "tests/support/TestDesktop.h"

#include <cstdlib>
#include <fstream>

#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

TestDesktop::TestDesktop() {
    setenv("XDG_DATA_HOME", data_.c_str(), 1);
    setenv("XDG_DATA_DIRS", data_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", config_.c_str(), 1);
    std::filesystem::create_directories(data_ / "applications");
    std::filesystem::create_directories(config_);
    // touch makes no parent folders, so this one must exist before any launch.
    std::filesystem::create_directories(launches());
}

void TestDesktop::install(const std::string& identifier, const std::string& lines) const {
    // The temporary stream closes at the end of the statement, so the entry is fully written on
    // return.
    std::ofstream(data_ / "applications" / (identifier + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=" << identifier << "\nExec=/usr/bin/touch "
        << (launches() / identifier).string() << "\n"
        << lines << "\n";
}

bool TestDesktop::launched(const std::string& identifier) const {
    const std::filesystem::path file = launches() / identifier;
    const bool seen = processEventsUntil([&] { return std::filesystem::exists(file); });
    std::filesystem::remove(file);
    return seen;
}

void TestDesktop::clearLaunches() const {
    std::filesystem::remove_all(launches());
    std::filesystem::create_directories(launches());
}

void ProcessDesktop::SetUp() {
    // A test run in a process of its own has the environment it asked for.
    if (inATestsOwnProcess()) return;
    desktop_.emplace();
    install_(*desktop_);
}

const ProcessDesktop& addProcessDesktop(std::function<void(const TestDesktop&)> install) {
    // GoogleTest takes ownership of the environment and deletes it, so the reference must not be
    // used to free it.
    return *static_cast<ProcessDesktop*>(::testing::AddGlobalTestEnvironment(new ProcessDesktop(std::move(install))));
}

}  // namespace nimbrel::testing_support
