#include "app/shell/SingleInstanceCoordinator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/shell/BuildNumber.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/SingleInstanceRule.h"
#include "platform/AppLogger.h"

namespace nimbrel::SingleInstanceCoordinator {

namespace {

// The process ids of the sockets in the folder, this process left out, in ascending order.
std::vector<pid_t> listedProcesses(const std::filesystem::path& directory) {
    std::vector<pid_t> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const auto& path = entry.path();
        if (path.extension() != ".socket") {
            continue;
        }
        const std::string stem = path.stem().string();
        const std::int64_t processID = BuildNumber::parse(stem);
        if (processID > 0 && std::to_string(processID) == stem && processID != ::getpid()) {
            processes.push_back(static_cast<pid_t>(processID));
        }
    }
    std::ranges::sort(processes);
    return processes;
}

std::int64_t buildOf(RunningCopy& copy) {
    const auto text = copy.buildText();
    return text ? BuildNumber::parse(text->toStdString()) : 0;
}

}  // namespace

SingleInstanceVerdict coordinate(const std::filesystem::path& directory, const QString& ownBuildText,
                                 bool leavesOthersAlone) {
    const std::int64_t ownBuild = BuildNumber::parse(ownBuildText.toStdString());
    std::vector<std::unique_ptr<RunningCopy>> copies;
    std::vector<std::int64_t> builds;
    std::vector<pid_t> processes;
    for (const pid_t processID : listedProcesses(directory)) {
        if (auto copy = RunningCopy::connect(InstanceProtocol::socketPath(directory, processID))) {
            builds.push_back(buildOf(*copy));
            copies.push_back(std::move(copy));
            processes.push_back(processID);
        }
    }
    if (leavesOthersAlone && !copies.empty()) {
        AppLogger::app().notice(
            QStringLiteral("standing aside for existing Nimbrel instance build=%1, which is left as it is")
                .arg(builds.front()));
        return {SingleInstanceVerdict::Kind::standAside, {}, processes.front()};
    }
    std::vector<std::unique_ptr<RunningCopy>> awaited;
    while (const auto newest = SingleInstanceRule::copyToYieldTo(ownBuild, builds)) {
        const auto index = static_cast<std::ptrdiff_t>(*newest);
        if (copies[*newest]->activate()) {
            AppLogger::app().notice(
                QStringLiteral("yielding to existing Nimbrel instance build=%1").arg(builds[*newest]));
            return {SingleInstanceVerdict::Kind::yield, {}, processes[*newest]};
        }
        AppLogger::app().notice(
            QStringLiteral("existing Nimbrel instance build=%1 is ending; waiting for its end").arg(builds[*newest]));
        awaited.push_back(std::move(copies[*newest]));
        copies.erase(copies.begin() + index);
        builds.erase(builds.begin() + index);
        processes.erase(processes.begin() + index);
    }
    if (!copies.empty()) {
        for (auto& copy : copies) {
            copy->requestTermination();
            awaited.push_back(std::move(copy));
        }
        AppLogger::app().notice(
            QStringLiteral("newer Nimbrel build=%1 requested older instance termination").arg(ownBuild));
    }
    return {SingleInstanceVerdict::Kind::proceed, std::move(awaited)};
}

Task recheckUntil(std::function<bool()> condition, Duration timeout, TimeSource& clock,
                  std::function<void(bool held)> then) {
    const MonotonicInstant deadline = clock.now() + timeout;
    bool held = condition();
    while (!held && clock.now() < deadline) {
        co_await clock.sleepFor(Duration::milliseconds(50));
        held = condition();
    }
    then(held);
}

Task waitForTermination(std::function<bool()> allTerminated, Duration timeout, TimeSource& clock,
                        std::function<void()> then) {
    return recheckUntil(std::move(allTerminated), timeout, clock, [then = std::move(then)](bool held) {
        if (!held) {
            AppLogger::app().notice(QStringLiteral("other instance did not exit within takeover timeout"));
        }
        then();
    });
}

}  // namespace nimbrel::SingleInstanceCoordinator
