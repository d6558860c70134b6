/*
 * Gives the shelf's view tests real hubs and models whose surroundings are recorded or driven by
 * hand. Files dropped through the fixture go to the file hub, and settling runs its work and then
 * Qt's events. Animations move only as frames are run. The accessibility helpers reach a widget
 * through Qt's accessible interfaces, as a screen reader would.
 */
#include "tests/app/shelf/ShelfViewFixture.h"

#include <QAccessible>
#include <QWidget>

#include "platform/clipboard/ClipboardWriter.h"

namespace nimbrel::testing_support {

bool ShelfViewClipboard::writeText(const std::string& newText) {
    written.push_back(newText);
    text = newText;
    // The origin type marks the text as the program's own write, which tells it apart from a copy
    // made elsewhere.
    types = {"text/plain", std::string(ClipboardWriter::originMimeType)};
    ++changes;
    // Observers are told last, so one that reads the clipboard at once finds the new text, types
    // and count.
    observers.notify();
    return true;
}

void ShelfViewClipboard::copy(const std::string& copied) {
    text = copied;
    types = {"text/plain"};
    ++changes;
    observers.notify();
}

// What the hub works with is declared ahead of it in the class, so it is built before the hub and
// destroyed after it.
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
                  .files = disk,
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
                // The id is captured by value because the returned function is called after this
                // one has ended. Each width it is given is noted under that id.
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
    // All names go in as one add, so the capacity is weighed against the whole drop.
    fileHub.add(files);
    settle();
}

void ShelfViewFixture::settle() {
    while (main.runUntilIdle() + background.runUntilIdle() > 0) {
    }
    // The hubs' work comes first, so the Qt events it posts are handled here too.
    QApplication::processEvents();
}

void ShelfViewFixture::setAnimation(AnimationIntensity intensity) {
    // The settings are kept between calls and applied as a whole, so only the intensity changes.
    appearanceSettings.animationIntensity = intensity;
    appearance.applySettings(appearanceSettings);
}

void ShelfViewFixture::runFrames(double seconds) {
    constexpr double frame = 1.0 / 60;
    // Runs whole frames until the time is reached: 0.06 seconds takes four frames, about 0.067
    // seconds, and 1.0 / 60 takes exactly one.
    for (double elapsed = 0; elapsed < seconds; elapsed += frame)
        frames.advance(frame);
}

namespace {

QAccessibleActionInterface* accessibleActionsOf(QWidget& widget) {
    // Qt owns the interface it returns, so it is not deleted here. It is null for a widget Qt has
    // no interface for.
    QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(&widget);
    return element != nullptr ? element->actionInterface() : nullptr;
}

}  // namespace

QStringList ShelfViewFixture::accessibleActions(QWidget& widget) {
    QAccessibleActionInterface* const actions = accessibleActionsOf(widget);
    return actions != nullptr ? actions->actionNames() : QStringList();
}

void ShelfViewFixture::performAccessibleAction(QWidget& widget, const QString& name) {
    QAccessibleActionInterface* const actions = accessibleActionsOf(widget);
    // A missing action is recorded as a failure, since running an unknown name could pass
    // unnoticed.
    if (actions == nullptr || !actions->actionNames().contains(name)) {
        ADD_FAILURE() << "no accessible action " << name.toStdString();
        return;
    }
    actions->doAction(name);
}

}  // namespace nimbrel::testing_support
