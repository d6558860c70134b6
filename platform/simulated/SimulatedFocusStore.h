#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/concurrency/Executor.h"
#include "platform/files/FileSystemClient.h"
#include "platform/focus/FocusStoreClient.h"
#include "platform/simulated/SimulatedFocusState.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// A Focus store on disk whose content is the simulated system's Focus: under a home folder of the
// program's own, "Library/DoNotDisturb/DB" holds the two documents (SimulatedFocusDocuments), written
// when this is made and again after every change of the Focus section, which it hears on the main
// executor. The writes themselves run on `writer`, in order, so that the files' trip to the disk keeps
// off the start: `waitUntilWritten` returns once every write asked for so far has ended. A store that
// is absent has no "DB" folder. Failures to write are not reported: the reader then sees the store as it
// is. Create and destroy it on the main thread; the system outlives it. When the writer is the last
// owner of a thread of its own (a SerialThreadExecutor), destroying the store ends the writes already
// asked for, so a quit leaves the documents whole and current.
class SimulatedFocusStore final : public FocusStoreClient {
public:
    SimulatedFocusStore(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                        std::shared_ptr<FileSystemClient> files, std::filesystem::path homeDirectory,
                        std::shared_ptr<Executor> writer);
    SimulatedFocusStore(const SimulatedFocusStore&) = delete;
    SimulatedFocusStore& operator=(const SimulatedFocusStore&) = delete;

    FocusStoreLocation location() const override { return locationUnder(homeDirectory_); }
    void waitUntilWritten() override;

private:
    // The store's files under `homeDirectory`.
    static FocusStoreLocation locationUnder(const std::filesystem::path& homeDirectory);
    void post(const SimulatedFocusState& focus);
    void write(const SimulatedFocusState& focus);

    std::shared_ptr<FileSystemClient> files_;
    std::filesystem::path homeDirectory_;
    std::mutex mutex_;
    std::condition_variable written_;
    std::uint64_t asked_ = 0;
    std::uint64_t done_ = 0;
    // After what its writes use, so that destroying it ends them while those are still there.
    std::shared_ptr<Executor> writer_;
    // Last, so that it stops before anything else goes.
    SimulatedStateObserver<SimulatedFocusState> focus_;
};

}  // namespace nimbrel
