/*
 * Loads a scenario through the file client and hands its bytes to the parser, turning both ways a
 * read can go wrong into the scenario error that callers already handle for bad content.
 */
#include "platform/simulated/SimulatedScenarioFile.h"

#include <string>

#include "platform/simulated/SimulatedScenarioError.h"

namespace nimbrel::SimulatedScenarioFile {

SimulatedScenario load(const FileSystemClient& files, const std::filesystem::path& file) {
    const auto read = files.read(file);
    switch (read.status) {
    case FileSystemClient::ReadResult::Status::missing:
        throw SimulatedScenarioError("no scenario file " + file.string());
    case FileSystemClient::ReadResult::Status::failed:
        // The shift turns bytes into whole MiB: a limit of 4194304 bytes would print as 4.
        throw SimulatedScenarioError("cannot read scenario file " + file.string() +
                                     " (it must be a readable regular file of at most " +
                                     std::to_string(FileSystemClient::maximumReadSize >> 20) + " MiB)");
    case FileSystemClient::ReadResult::Status::read:
        break;
    }
    return SimulatedScenario::parse(read.bytes);
}

}  // namespace nimbrel::SimulatedScenarioFile
