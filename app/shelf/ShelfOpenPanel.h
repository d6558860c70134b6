#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace nimbrel {

// The dialog in which the user picks files and folders for the shelf. Main thread only.
class ShelfOpenPanel {
public:
    // The picked paths in the dialog's order; none when the user cancelled.
    using Completion = std::function<void(std::optional<std::vector<std::filesystem::path>>)>;

    virtual ~ShelfOpenPanel() = default;

    // Shows the dialog without blocking; the completion runs once, on the main thread, when it closes.
    virtual void show(Completion completion) = 0;
    // Brings the dialog on screen to the front.
    virtual void raise() = 0;

protected:
    ShelfOpenPanel() = default;
    ShelfOpenPanel(const ShelfOpenPanel&) = default;
    ShelfOpenPanel& operator=(const ShelfOpenPanel&) = default;
};

}  // namespace nimbrel
