#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace nimbrel::testing_support {

// A change of a variable of a child's environment: its value, or none to leave it out.
using VariableChange = std::pair<std::string, std::optional<std::string>>;

// How a child process ended (its wait status, -1 where it could not start) and what it wrote to its standard
// output and error, the first MiB of it.
struct ChildRun {
    int status = -1;
    std::string output;

    bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// This process's environment with the `changes` made in order, as "NAME=value" entries.
inline std::vector<std::string> environmentWith(const std::vector<VariableChange>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    for (const auto& [name, value] : changes) {
        std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(name + "="); });
        if (value) entries.push_back(name + "=" + *value);
    }
    return entries;
}

// Runs `program` with `arguments` (its name first) and `environment`, and waits for it to end.
inline ChildRun runChild(const std::string& program, std::vector<std::string> arguments,
                         std::vector<std::string> environment) {
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments)
        argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argumentPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    ChildRun run;
    constexpr std::size_t mostOutput = 1 << 20;
    char buffer[4096];
    for (ssize_t length; (length = read(output[0], buffer, sizeof buffer)) > 0;) {
        if (run.output.size() < mostOutput) run.output.append(buffer, static_cast<std::size_t>(length));
    }
    close(output[0]);
    if (spawned == 0) waitpid(child, &run.status, 0);
    return run;
}

}  // namespace nimbrel::testing_support
