#pragma once

#include <filesystem>
#include <memory>

#include "core/concurrency/Executor.h"
#include "platform/files/FileChangeQueue.h"
#include "platform/files/FileSystemClient.h"
#include "platform/focus/FocusStoreClient.h"
#include "platform/simulated/SimulatedFocusState.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// A Focus store on disk whose content is the simulated system's Focus: under a home folder of the
// program's own, "Library/DoNotDisturb/DB" holds the two documents (SimulatedFocusDocuments), written
// when this is made and again after every change of the Focus section, which it hears on the main
// executor. The writes themselves run on `writer` (the program's file writer, whose work every end of
// the program waits for), in order, so that the files' trip to the disk keeps off the start; of the
// Focus states that wait there only the newest is written, after the temporary files that a write killed
// in an earlier run left beside the documents are removed. `waitUntilWritten` returns once the writes
// asked for so far have ended. A write holds copies of what it needs, not the store, so the store may go
// before its writes: a quit still leaves the documents whole and current. A store that is absent has no
// "DB" folder. Failures to write are not reported: the reader then sees the store as it is. Create and
// destroy it on the main thread; the system outlives it.
class SimulatedFocusStore final : public FocusStoreClient {
public:
    SimulatedFocusStore(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                        std::shared_ptr<FileSystemClient> files, std::filesystem::path homeDirectory,
                        std::shared_ptr<FileChangeQueue> writer);
    SimulatedFocusStore(const SimulatedFocusStore&) = delete;
    SimulatedFocusStore& operator=(const SimulatedFocusStore&) = delete;

    FocusStoreLocation location() const override { return locationUnder(homeDirectory_); }
    bool waitUntilWritten(Deadline deadline) override;

private:
    // The store's files under `homeDirectory`.
    static FocusStoreLocation locationUnder(const std::filesystem::path& homeDirectory);
    void post(const SimulatedFocusState& focus);
    static void write(FileSystemClient& files, const FocusStoreLocation& store, const SimulatedFocusState& focus);

    std::shared_ptr<FileSystemClient> files_;
    std::filesystem::path homeDirectory_;
    std::shared_ptr<FileChangeQueue> writer_;
    // Last, so that it stops before anything else goes.
    SimulatedStateObserver<SimulatedFocusState> focus_;
};

}  // namespace nimbrel
