#pragma once

#include <filesystem>

#include "platform/files/FileSystemClient.h"
#include "platform/simulated/SimulatedScenario.h"

namespace nimbrel::SimulatedScenarioFile {

// The scenario in `file`, read through the file client, so that only a regular file of at most
// FileSystemClient::maximumReadSize bytes is read and nothing blocks. Throws SimulatedScenarioError
// when the file cannot be read or is not a valid scenario.
SimulatedScenario load(const FileSystemClient& files, const std::filesystem::path& file);

}  // namespace nimbrel::SimulatedScenarioFile
