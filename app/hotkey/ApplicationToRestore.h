#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nimbrel {

// The application the island gives focus back to: the one in front when the hot key brought the island
// up. The program's own windows never count, so opening the island over the settings window keeps the
// application remembered before. Main thread only.
class ApplicationToRestore {
public:
    // `ownIdentifier`: the name the program's own windows are known by in front.
    explicit ApplicationToRestore(std::string ownIdentifier) : ownIdentifier_(std::move(ownIdentifier)) {}

    // The hot key was pressed with the island closed and `frontmost` in front (none when nothing is).
    void noteHotKey(const std::optional<std::string>& frontmost);
    // The remembered application, once: taking it forgets it.
    std::optional<std::string> take();

private:
    std::string ownIdentifier_;
    std::optional<std::string> application_;
};

}  // namespace nimbrel
