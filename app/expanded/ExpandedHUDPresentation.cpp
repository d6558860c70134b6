/*
 * Decides which dot is marked, how visible the dots are and what a key means, by functions without
 * state; ExpandedHUDView gathers the facts and carries out the answers. A key can be judged twice:
 * by keyCommandAhead() before the focused control gets it, and by keyCommand() when the control
 * leaves it.
 */
#include "app/expanded/ExpandedHUDPresentation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/design/DesignTokens.h"

namespace nimbrel {

namespace ExpandedHUDPresentation {

HUDPage dottedPage(double position) {
    // std::clamp passes NaN through, and converting that to an index would be undefined behaviour.
    // Infinity also ends here, not at the last page.
    if (!std::isfinite(position)) return allHUDPages.front();
    // With a last index of 3, position 1.5 marks index 2, 3.4 is clamped to 3 and -0.2 to 0.
    const double last = static_cast<double>(allHUDPages.size() - 1);
    // std::round takes halves away from zero.
    return allHUDPages[static_cast<std::size_t>(std::round(std::clamp(position, 0.0, last)))];
}

bool showsPageNavigation(bool pointerInside, bool keyboardMode, const HUDMode& mode) {
    return pointerInside || keyboardMode || mode.kind() == HUDMode::Kind::pinned;
}

double pageDotsOpacity(bool pageDotsHovered, bool showsPageNavigation) {
    if (pageDotsHovered) return 0.68;
    return showsPageNavigation ? 0.58 : 0;
}

bool tracksPageDotsHover(HUDPage selectedPage, bool nowShowsMedia) {
    return selectedPage == HUDPage::now && nowShowsMedia;
}

IslandKeyCommand keyCommand(IslandKey key, bool textEntryIsActive) {
    switch (key) {
    case IslandKey::escape:
        return IslandKeyCommand::escape;
    case IslandKey::leftArrow:
        return textEntryIsActive ? IslandKeyCommand::ignored : IslandKeyCommand::previousPage;
    case IslandKey::rightArrow:
        return textEntryIsActive ? IslandKeyCommand::ignored : IslandKeyCommand::nextPage;
    case IslandKey::enter:
    case IslandKey::controlPageUp:
    case IslandKey::controlPageDown:
    case IslandKey::other:
        break;
    }
    return IslandKeyCommand::ignored;
}

IslandKeyCommand keyCommandAhead(IslandKey key, bool focusedIsButton, bool textEntryIsActive) {
    switch (key) {
    case IslandKey::enter:
        return focusedIsButton ? IslandKeyCommand::activate : IslandKeyCommand::ignored;
    case IslandKey::leftArrow:
    case IslandKey::rightArrow:
        // Goes through keyCommand() so that the text entry rule stays in one place.
        return focusedIsButton ? keyCommand(key, textEntryIsActive) : IslandKeyCommand::ignored;
    case IslandKey::controlPageUp:
        return IslandKeyCommand::previousPage;
    case IslandKey::controlPageDown:
        return IslandKeyCommand::nextPage;
    // Escape is left to the focused control first and reaches keyCommand() if that does not take
    // it.
    case IslandKey::escape:
    case IslandKey::other:
        break;
    }
    return IslandKeyCommand::ignored;
}

bool cancelsTextEntry(HUDPage newPage, bool textEntryIsActive) {
    return textEntryIsActive && newPage != HUDPage::today;
}

}  // namespace ExpandedHUDPresentation

namespace PageDotsLook {

double capsuleWidth(bool marked) {
    return marked ? 9 : 4.5;
}

RGBAColor capsuleFill(bool marked) {
    return marked ? DesignTokens::textSecondary : DesignTokens::fillSecondary;
}

}  // namespace PageDotsLook
}  // namespace nimbrel
