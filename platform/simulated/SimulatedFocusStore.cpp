#include "platform/simulated/SimulatedFocusStore.h"

#include <system_error>
#include <utility>

#include "platform/simulated/SimulatedFocusDocuments.h"

namespace nimbrel {

SimulatedFocusStore::SimulatedFocusStore(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                                         std::shared_ptr<FileSystemClient> files, std::filesystem::path homeDirectory,
                                         std::shared_ptr<Executor> writer)
    : files_(std::move(files)),
      homeDirectory_(std::move(homeDirectory)),
      writer_(std::move(writer)),
      focus_(
          system, std::move(mainExecutor), SimulatedSection::focus,
          [](const SimulatedSystemState& state) { return state.focus; },
          [this](const SimulatedFocusState& focus) { post(focus); }) {
    post(system.state().focus);
}

void SimulatedFocusStore::waitUntilWritten() {
    std::unique_lock lock(progress_->mutex);
    progress_->written.wait(lock, [progress = progress_.get()] { return progress->done == progress->asked; });
}

void SimulatedFocusStore::post(const SimulatedFocusState& focus) {
    {
        const std::lock_guard lock(progress_->mutex);
        ++progress_->asked;
    }
    writer_->post([files = files_, store = location(), progress = progress_, focus] {
        write(*files, store, focus);
        {
            const std::lock_guard lock(progress->mutex);
            ++progress->done;
        }
        progress->written.notify_all();
    });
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
    if (!assertions || !configurations) {
        files.remove(store.assertions);
        files.remove(store.configurations);
        std::filesystem::remove(store.folder, ignored);
        return;
    }
    std::filesystem::create_directories(store.folder, ignored);
    files.writeAtomically(store.configurations, *configurations);
    files.writeAtomically(store.assertions, *assertions);
}

}  // namespace nimbrel
