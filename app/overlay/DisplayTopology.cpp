/*
 * Builds display snapshots from the screens Qt reports. A snapshot starts without a camera
 * housing, and the notch client's answer, if there is one, is then applied over it. One
 * `ScreenSpace` is read per call and converts all the rectangles, so the frames of one result
 * share a coordinate system. The identity and the built-in flag are worked out from plain strings,
 * without a screen.
 */
#include "app/overlay/DisplayTopology.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <QGuiApplication>
#include <QScreen>

namespace nimbrel {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The size test has to come first: `std::equal` reads as many characters of `text` as the
    // prefix has, and would run past the end of a shorter text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char left, char right) {
               // `std::tolower` is undefined for negative values, which a plain `char` may hold
               // for non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
           });
}

// The primary screen first, then the others in Qt's order.
std::vector<QScreen*> screensPrimaryFirst() {
    std::vector<QScreen*> screens;
    QScreen* const primary = QGuiApplication::primaryScreen();
    // Qt returns null when there is no screen; `snapshots()` dereferences every entry, so a null
    // must not enter the list.
    if (primary != nullptr) {
        screens.push_back(primary);
    }
    const auto all = QGuiApplication::screens();
    for (QScreen* const screen : all) {
        if (screen != primary) {
            screens.push_back(screen);
        }
    }
    return screens;
}

}  // namespace

std::vector<DisplaySnapshot> DisplayTopology::snapshots(const DisplayNotchClient& notches) {
    const ScreenSpace space = ScreenSpace::current();
    const std::vector<QScreen*> screens = screensPrimaryFirst();
    std::vector<DisplaySnapshot> snapshots;
    snapshots.reserve(screens.size());
    for (std::size_t index = 0; index < screens.size(); ++index) {
        DisplaySnapshot snapshot = DisplayTopology::snapshot(*screens[index], index == 0, space);
        // The index passed is the place in the primary-first list, so 0 means the primary screen
        // whatever Qt's own order is.
        if (const auto notch = notches.notch(screens[index]->name().toStdString(), index)) {
            notch->applyTo(snapshot);
        }
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

DisplaySnapshot DisplayTopology::snapshot(const QScreen& screen, bool isPrimary, const ScreenSpace& space) {
    const std::string name = screen.name().toStdString();
    return {
        .frame = space.toGlobal(QRectF(screen.geometry())),
        .visibleFrame = space.toGlobal(QRectF(screen.availableGeometry())),
        .safeAreaTopInset = 0,
        .auxiliaryTopLeft = std::nullopt,
        .auxiliaryTopRight = std::nullopt,
        .backingScaleFactor = screen.devicePixelRatio(),
        .isBuiltIn = isBuiltIn(name),
        .isPrimary = isPrimary,
        .displayUUID = displayUUID(name, screen.manufacturer().toStdString(), screen.model().toStdString(),
                                   screen.serialNumber().toStdString()),
    };
}

std::optional<std::string> DisplayTopology::displayUUID(const std::string& name, const std::string& manufacturer,
                                                        const std::string& model, const std::string& serialNumber) {
    if (!serialNumber.empty()) {
        // Maker "ABC", model "X1" and serial "42" give "edid:ABC:X1:42"; without the serial, the
        // same monitor on "DP-1" becomes "output:DP-1".
        return "edid:" + manufacturer + ":" + model + ":" + serialNumber;
    }
    if (!name.empty()) {
        return "output:" + name;
    }
    return std::nullopt;
}

bool DisplayTopology::isBuiltIn(const std::string& connectorName) {
    constexpr std::array<std::string_view, 3> builtInConnectors{"eDP", "LVDS", "DSI"};
    // The match starts at the first character, so "eDP-1" and "edp-1" count as built in while
    // "DP-1" does not.
    return std::ranges::any_of(builtInConnectors,
                               [&](std::string_view prefix) { return startsWithIgnoringCase(connectorName, prefix); });
}

}  // namespace nimbrel
