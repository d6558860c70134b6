/*
 * Turns the socket files of a folder into one verdict about the copies behind them. The folder is
 * listed once, each listed process is connected to and asked its build in turn, and three lists
 * that share an index collect the copies that answered. The first copy that cannot be settled ends
 * the check early; otherwise the lists are judged as a whole.
 */
#include "app/shell/SingleInstanceCoordinator.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/shell/BuildNumber.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/SingleInstanceRule.h"

namespace nimbrel::SingleInstanceCoordinator {

namespace {

// The process ids of the sockets in the folder, this process left out, in ascending order.
std::vector<pid_t> listedProcesses(const std::filesystem::path& directory) {
    std::vector<pid_t> processes;
    std::error_code error;
    // A folder that cannot be opened gives an empty range here, and so no processes.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const auto& path = entry.path();
        if (path.extension() != ".socket") {
            continue;
        }
        const std::string stem = path.stem().string();
        const std::int64_t processID = BuildNumber::parse(stem);
        // The number must print back as the same text: "0123.socket" is passed over even where it
        // parses as 123, so no process is listed twice.
        if (processID > 0 && std::to_string(processID) == stem && processID != ::getpid()) {
            processes.push_back(static_cast<pid_t>(processID));
        }
    }
    // Directory order is unspecified; sorting makes "the first listed" mean the lowest process id.
    std::ranges::sort(processes);
    return processes;
}

}  // namespace

SingleInstanceVerdict check(const std::filesystem::path& directory, const QString& ownBuildText,
                            bool leavesOthersAlone) {
    const std::int64_t ownBuild = BuildNumber::parse(ownBuildText.toStdString());
    std::vector<std::unique_ptr<RunningCopy>> copies;
    std::vector<std::int64_t> builds;
    std::vector<pid_t> processes;
    SingleInstanceVerdict verdict;
    for (const pid_t processID : listedProcesses(directory)) {
        auto [copy, unanswered] = RunningCopy::connect(InstanceProtocol::socketPath(directory, processID));
        if (!copy && !unanswered) {
            continue;
        }
        // A copy that took no connection gets a default answer, so that it meets the same test as
        // one that was asked.
        const RunningCopy::Answer build = copy ? copy->buildText() : RunningCopy::Answer{};
        if (build.kind != RunningCopy::Answer::Kind::given) {
            verdict.kind = build.kind == RunningCopy::Answer::Kind::gone ? SingleInstanceVerdict::Kind::gone
                                                                         : SingleInstanceVerdict::Kind::unanswered;
            verdict.runningCopy = processID;
            return verdict;
        }
        // The three lists grow together: an index into the builds is also the index of its copy
        // and process.
        builds.push_back(BuildNumber::parse(build.line));
        copies.push_back(std::move(copy));
        processes.push_back(processID);
    }
    if (leavesOthersAlone && !copies.empty()) {
        verdict.kind = SingleInstanceVerdict::Kind::standAside;
        verdict.build = builds.front();
        verdict.runningCopy = processes.front();
    } else if (const auto newest = SingleInstanceRule::copyToYieldTo(ownBuild, builds)) {
        verdict.kind = SingleInstanceVerdict::Kind::yield;
        verdict.newest = std::move(copies[*newest]);
        verdict.build = builds[*newest];
        verdict.runningCopy = processes[*newest];
    } else {
        verdict.older = std::move(copies);
    }
    return verdict;
}

}  // namespace nimbrel::SingleInstanceCoordinator
