#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/design/AppearanceModel.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/shell/SettingsStore.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/RecordingFileSystemClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {

// A settings store in a scratch folder, an appearance model, and the tabs the panes asked to show.
class SettingsPaneFixture {
public:
    SettingsPaneFixture();

    SettingsPaneEnvironment environment();

    testing_support::ScratchFolder folder;
    ManualTimeSource clock;
    ManualWallClock wallClock;
    std::shared_ptr<testing_support::RecordingFileSystemClient> files =
        std::make_shared<testing_support::RecordingFileSystemClient>();
    // Its retries wait for a later change: the panes' tests move `clock`, not the writer's.
    std::shared_ptr<BackgroundFileWriter> writer =
        std::make_shared<BackgroundFileWriter>(files, std::make_shared<ManualTimeSource>());
    std::shared_ptr<SettingsStore> settings;
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    std::vector<std::optional<SettingsTab>> shownTabs;
};

}  // namespace nimbrel
