#include "platform/simulated/SimulatedFocusStore.h"

#include <system_error>
#include <utility>

#include "platform/simulated/SimulatedFocusDocuments.h"

namespace nimbrel {

SimulatedFocusStore::SimulatedFocusStore(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                                         std::shared_ptr<FileSystemClient> files, std::filesystem::path homeDirectory)
    : files_(std::move(files)),
      homeDirectory_(std::move(homeDirectory)),
      focus_(
          system, std::move(mainExecutor), SimulatedSection::focus,
          [](const SimulatedSystemState& state) { return state.focus; },
          [this](const SimulatedFocusState& focus) { write(focus); }) {
    write(system.state().focus);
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
