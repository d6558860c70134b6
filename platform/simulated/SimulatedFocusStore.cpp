/*
 * Mirrors the simulated Focus into two files through a queue that takes its changes by store
 * folder. The constructor queues the cleanup of temporary files and then the present state; later
 * changes arrive through focus_ and take the same path through post(). Each queued job ends in the
 * static write(), which makes the files match one Focus state or removes them.
 */
#include "platform/simulated/SimulatedFocusStore.h"

#include <system_error>
#include <utility>

#include "platform/simulated/SimulatedFocusDocuments.h"

namespace nimbrel {

SimulatedFocusStore::SimulatedFocusStore(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                                         std::shared_ptr<FileSystemClient> files, std::filesystem::path homeDirectory,
                                         std::shared_ptr<FileChangeQueue> writer)
    : files_(std::move(files)),
      homeDirectory_(std::move(homeDirectory)),
      writer_(std::move(writer)),
      focus_(
          system, std::move(mainExecutor), SimulatedSection::focus,
          [](const SimulatedSystemState& state) { return state.focus; },
          [this](const SimulatedFocusState& focus) { post(focus); }) {
    const FocusStoreLocation store = location();
    // Queued with change() rather than changeNewest(), since this cleanup must run as well as the
    // state posted after it, not be replaced by it.
    writer_->change(store.folder, [files = files_, store] {
        files->removeTemporaryFiles(store.assertions);
        files->removeTemporaryFiles(store.configurations);
    });
    // focus_ brings later changes only, so the state at the start is posted here.
    post(system.state().focus);
}

bool SimulatedFocusStore::waitUntilWritten(Deadline deadline) {
    return writer_->waitUntilWritten(location().folder, deadline);
}

// The documents go as one change of the store's folder, so that a newer state that waits replaces both.
void SimulatedFocusStore::post(const SimulatedFocusState& focus) {
    const FocusStoreLocation store = location();
    // The file client is captured as a shared pointer and the rest by value, because the job may
    // run after this object is gone.
    writer_->changeNewest(store.folder, [files = files_, store, focus] { write(*files, store, focus); });
}

FocusStoreLocation SimulatedFocusStore::locationUnder(const std::filesystem::path& homeDirectory) {
    const std::filesystem::path parent = homeDirectory / "Library" / "DoNotDisturb";
    const std::filesystem::path folder = parent / "DB";
    return {.parent = parent,
            .folder = folder,
            .assertions = folder / "Assertions.json",
            .configurations = folder / "ModeConfigurations.json"};
}

void SimulatedFocusStore::write(FileSystemClient& files, const FocusStoreLocation& store,
                                const SimulatedFocusState& focus) {
    const auto assertions = SimulatedFocusDocuments::assertions(focus);
    const auto configurations = SimulatedFocusDocuments::configurations(focus);
    std::error_code ignored;
    // Both are absent in the same case, Store::absent. A damaged store has text for both and is
    // written below.
    if (!assertions || !configurations) {
        files.remove(store.assertions);
        files.remove(store.configurations);
        // Removes only an empty folder, so the documents have to go first. If other files are in
        // it, the folder stays and the error is dropped.
        std::filesystem::remove(store.folder, ignored);
        return;
    }
    // Creates the missing parent folders too; a folder that already exists is no error.
    std::filesystem::create_directories(store.folder, ignored);
    // Configurations go first, so that the configuration of a newly asserted mode is written
    // before the assertion that names it.
    files.writeAtomically(store.configurations, *configurations);
    files.writeAtomically(store.assertions, *assertions);
}

}  // namespace nimbrel
