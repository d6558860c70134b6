#include "tests/app/shelf/ShelfHubFixture.h"

#include <algorithm>
#include <fstream>

#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

ShelfHubTest::ShelfHubTest(int capacity)
    : hub(capacity, FileShelfHub::Dependencies{
                        .workspace = workspace,
                        .thumbnailGenerator = thumbnails,
                        .openPanel = openPanel,
                        .writeFilesToClipboard =
                            [this](const FileShelfHub::Paths& files) {
                                // Records what would reach the clipboard and reports success, so
                                // the hub sees a write that worked.
                                clipboardWrites.push_back(files);
                                return true;
                            },
                        .main = main,
                        .background = background,
                        .files = disk,
                        .clock = clock,
                        .thumbnailScale = 2,
                        .applications = &applications,
                        .ownApplication = "Nimbrel",
                    }) {
    // Icons and drags need the application.
    qtApplication();
}

std::filesystem::path ShelfHubTest::file(const std::string& name) {
    const auto path = folder.path() / name;
    // A file that is already there keeps its bytes and modification time, so asking for a name
    // twice gives the same file.
    if (!std::filesystem::exists(path)) {
        std::ofstream(path) << name;
    }
    return path;
}

FileShelfHub::Paths ShelfHubTest::files(const std::vector<std::string>& names) {
    FileShelfHub::Paths result;
    for (const auto& name : names) {
        result.push_back(file(name));
    }
    return result;
}

void ShelfHubTest::add(const std::vector<std::string>& names) {
    hub.add(files(names));
    settle();
}

void ShelfHubTest::settle() {
    // Work on one executor may post to the other, so the passes repeat until one in which neither
    // ran anything.
    while (background.runUntilIdle() + main.runUntilIdle() > 0) {
    }
}

std::vector<std::string> ShelfHubTest::ids() const {
    std::vector<std::string> result;
    for (const auto& item : hub.items().value()) {
        result.push_back(item.id);
    }
    return result;
}

const FileShelfItem& ShelfHubTest::item(const std::string& name) const {
    const auto& items = hub.items().value();
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const FileShelfItem& each) { return each.id == id(name); });
    EXPECT_NE(found, items.end()) << name;
    return *found;
}

}  // namespace nimbrel::testing_support
