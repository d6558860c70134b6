/*
 * Computes the card's rectangle from a nominal size per content and widget size, and checks
 * whether a given card may take the pointer. Both use the same resting offset and upper anchor, so
 * a change to either constant moves the card and its pointer check together.
 */
#include "core/lock/LockWidgetLayout.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::LockWidgetLayout {

namespace {

struct NominalSize {
    double width;
    double height;
};

NominalSize nominalSize(ContentKind content, LockScreenWidgetSize widgetSize) {
    const bool compact = widgetSize == LockScreenWidgetSize::compact;
    switch (content) {
    case ContentKind::timer:
        return {compact ? 320.0 : 360.0, 112};
    case ContentKind::calendar:
        return {compact ? 360.0 : 440.0, 132};
    case ContentKind::media:
    case ContentKind::empty:
        break;
    }
    return compact ? NominalSize{320, 152} : NominalSize{360, 164};
}

constexpr double sideMargins = 64;
constexpr double pointerSideMargin = 31;
constexpr double upperAnchor = 0.72;
constexpr double lowerAnchor = 0.22;
constexpr double lowestRest = 180;
constexpr double tolerance = 1;

// The card's bottom edge above the screen's at rest.
double restingOffset(double screenHeight) {
    return std::max(screenHeight * lowerAnchor, lowestRest);
}

}  // namespace

Rect frame(const Rect& screen, ContentKind content, LockScreenWidgetSize widgetSize) {
    const NominalSize nominal = nominalSize(content, widgetSize);
    const double available = std::max(screen.width - sideMargins, 1.0);
    // The factor never exceeds 1, so the card only shrinks: a screen 340 wide leaves 276 for a
    // nominal 320, and the card is 276 wide.
    const double width = std::min(available / nominal.width, 1.0) * nominal.width;
    const double x = std::round(screen.midX() - width / 2);
    double offset = screen.height * upperAnchor - nominal.height;
    // NaN needs its own test because it compares false with 0. On a screen 1000 high a compact
    // media card could start at 568 but rests at 220; on one 400 high it has room only up to 136,
    // below the resting 180.
    offset = (std::isnan(offset) || offset < 0) ? 0 : std::min(offset, restingOffset(screen.height));
    return {x, std::round(screen.minY() + offset), width, nominal.height};
}

bool permitsPointerInput(const Rect& screen, const Rect& card) {
    for (const double length : {screen.width, screen.height, card.width, card.height}) {
        if (!std::isfinite(length)) return false;
    }
    // A screen narrower than 384 leaves less than 320 after the margins, so its card takes no
    // pointer input.
    if (card.width < 320 || card.height < 110) return false;
    // The tolerance absorbs the rounding of the card's origin in frame, which can shift it by up
    // to half a point.
    if (card.minY() < screen.minY() + restingOffset(screen.height) - tolerance) return false;
    if (card.maxY() > screen.minY() + screen.height * upperAnchor + tolerance) return false;
    if (card.minX() < screen.minX() + pointerSideMargin) return false;
    return card.maxX() <= screen.maxX() - pointerSideMargin;
}

double cornerRadius(LockScreenWidgetSize widgetSize) {
    return widgetSize == LockScreenWidgetSize::compact ? 26 : 28;
}

const char* name(ContentKind content) {
    switch (content) {
    case ContentKind::media:
        return "media";
    case ContentKind::timer:
        return "timer";
    case ContentKind::calendar:
        return "calendar";
    case ContentKind::empty:
        break;
    }
    return "empty";
}

}  // namespace nimbrel::LockWidgetLayout
