#pragma once

#include <filesystem>
#include <memory>

#include "core/concurrency/Executor.h"
#include "platform/FileSystemClient.h"
#include "platform/FocusStoreClient.h"
#include "platform/simulated/SimulatedFocusState.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// A Focus store on disk whose content is the simulated system's Focus: under a home folder of the
// program's own, "Library/DoNotDisturb/DB" holds the two documents (SimulatedFocusDocuments), written
// when this is made and again, on the main executor, after every change of the Focus section. A store
// that is absent has no "DB" folder. Failures to write are not reported: the reader then sees the
// store as it is. Create and destroy it on the main thread; the system outlives it.
class SimulatedFocusStore final : public FocusStoreClient {
public:
    SimulatedFocusStore(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                        std::shared_ptr<FileSystemClient> files, std::filesystem::path homeDirectory);
    SimulatedFocusStore(const SimulatedFocusStore&) = delete;
    SimulatedFocusStore& operator=(const SimulatedFocusStore&) = delete;

    std::filesystem::path homeDirectory() const override { return homeDirectory_; }

private:
    void write(const SimulatedFocusState& focus);

    std::shared_ptr<FileSystemClient> files_;
    std::filesystem::path homeDirectory_;
    // Last, so that it stops before what it writes with goes.
    SimulatedStateObserver<SimulatedFocusState> focus_;
};

}  // namespace nimbrel
