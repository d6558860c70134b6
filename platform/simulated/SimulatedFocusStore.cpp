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
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return done_ == asked_; });
}

void SimulatedFocusStore::post(const SimulatedFocusState& focus) {
    {
        const std::lock_guard lock(mutex_);
        ++asked_;
    }
    writer_->post([this, focus] {
        write(focus);
        {
            const std::lock_guard lock(mutex_);
            ++done_;
        }
        written_.notify_all();
    });
}

void SimulatedFocusStore::write(const SimulatedFocusState& focus) {
    const std::filesystem::path store = homeDirectory_ / "Library" / "DoNotDisturb" / "DB";
    const std::filesystem::path assertionsFile = store / "Assertions.json";
    const std::filesystem::path configurationsFile = store / "ModeConfigurations.json";
    const auto assertions = SimulatedFocusDocuments::assertions(focus);
    const auto configurations = SimulatedFocusDocuments::configurations(focus);
    std::error_code ignored;
    if (!assertions || !configurations) {
        files_->remove(assertionsFile);
        files_->remove(configurationsFile);
        std::filesystem::remove(store, ignored);
        return;
    }
    std::filesystem::create_directories(store, ignored);
    files_->writeAtomically(configurationsFile, *configurations);
    files_->writeAtomically(assertionsFile, *assertions);
}

}  // namespace nimbrel
