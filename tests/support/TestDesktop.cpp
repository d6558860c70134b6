#include "tests/support/TestDesktop.h"

#include <fstream>

#include <QtGlobal>

#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

EnvironmentOverride::EnvironmentOverride(const char* name, const std::filesystem::path& value)
    : name_(name), previous_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, QByteArray::fromStdString(value.string()));
}

EnvironmentOverride::~EnvironmentOverride() {
    if (wasSet_) {
        qputenv(name_, previous_);
    } else {
        qunsetenv(name_);
    }
}

TestDesktop::TestDesktop() {
    std::filesystem::create_directories(data_ / "applications");
    std::filesystem::create_directories(config_);
    std::filesystem::create_directories(launches());
}

void TestDesktop::install(const std::string& identifier, const std::string& lines) const {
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
    desktop_.emplace();
    install_(*desktop_);
}

const ProcessDesktop& addProcessDesktop(std::function<void(const TestDesktop&)> install) {
    return *static_cast<ProcessDesktop*>(::testing::AddGlobalTestEnvironment(new ProcessDesktop(std::move(install))));
}

}  // namespace nimbrel::testing_support
