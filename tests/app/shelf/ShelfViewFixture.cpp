#include "tests/app/shelf/ShelfViewFixture.h"

#include "platform/ClipboardWriter.h"

namespace nimbrel::testing_support {

bool ShelfViewClipboard::writeText(const std::string& newText) {
    written.push_back(newText);
    text = newText;
    types = {"text/plain", std::string(ClipboardWriter::originMimeType)};
    ++changes;
    observers.notify();
    return true;
}

void ShelfViewClipboard::copy(const std::string& copied) {
    text = copied;
    types = {"text/plain"};
    ++changes;
    observers.notify();
}

ShelfViewFixture::ShelfViewFixture()
    : fileHub(8, {.workspace = workspaceOpening,
                  .thumbnailGenerator = thumbnails,
                  .openPanel = openPanel,
                  .writeFilesToClipboard =
                      [this](const FileShelfHub::Paths& files) {
                          copiedFiles.push_back(files);
                          return true;
                      },
                  .main = main,
                  .background = background,
                  .clock = wallClock,
                  .thumbnailScale = 1.0}) {}

ShelfViewEnvironment ShelfViewFixture::environment() {
    return {.appearance = appearance,
            .frames = frames,
            .navigation = navigation,
            .dispatcher = dispatcher,
            .fileHub = fileHub,
            .clipboardHub = clipboardHub,
            .continuousClock = continuousClock,
            .dropTargeted = ObservableReader(dropTargeted),
            .excludeFromPaging = [this](QWidget&, std::string id) -> std::function<void(double)> {
                return [this, id](double width) { exclusions.emplace_back(id, width); };
            }};
}

std::filesystem::path ShelfViewFixture::makeFile(const std::string& name, std::size_t size) {
    const std::filesystem::path file = folder / name;
    writeFile(file, std::string(size, 'x'));
    return file;
}

void ShelfViewFixture::dropFiles(const std::vector<std::string>& names) {
    FileShelfHub::Paths files;
    for (const std::string& name : names)
        files.push_back(makeFile(name));
    fileHub.add(files);
}

void ShelfViewFixture::settle() {
    while (main.runUntilIdle() + background.runUntilIdle() > 0) {
    }
    QApplication::processEvents();
}

}  // namespace nimbrel::testing_support
