#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/concurrency/ObservableReader.h"

class QWidget;

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class ClipboardHistoryHub;
class Executor;
class FileShelfHub;
class FrameClock;
class HUDNavigationModel;
class TimeSource;

// What the Shelf page and its strips read and act on; everything referenced outlives the views.
struct ShelfViewEnvironment {
    const AppearanceModel& appearance;
    FrameClock& frames;
    HUDNavigationModel& navigation;
    ActionDispatcher& dispatcher;
    FileShelfHub& fileHub;
    ClipboardHistoryHub& clipboardHub;
    // The program's continuous clock (the clipboard card's check mark), waking its sleepers on the main
    // executor.
    TimeSource& continuousClock;
    // True while files are dragged over the island; absent, never.
    std::optional<ObservableReader<bool>> dropTargeted{};
    // Keeps page swipes that start over `scroller` from turning the page while its content, whose width
    // the returned function is told, is wider than it; `id` names the scroller. Absent: nothing is kept.
    std::function<std::function<void(double contentWidth)>(QWidget& scroller, std::string id)> excludeFromPaging{};
};

}  // namespace nimbrel
