#pragma once

#include "app/design/HUDPage.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/HUDMode.h"

namespace nimbrel {

// A key the expanded island answers, as the view hands it over: Return and keypad Enter are `enter`,
// Ctrl+Page Up and Ctrl+Page Down the two page keys.
enum class IslandKey { escape, leftArrow, rightArrow, enter, controlPageUp, controlPageDown, other };

// What a key does on the expanded island.
enum class IslandKeyCommand { escape, previousPage, nextPage, activate, ignored };

// The expanded island's decisions that are not geometry: which page the dots mark, when they show, what
// its keys do and when a page change ends a text entry.
namespace ExpandedHUDPresentation {

// The page whose dot is marked at the pager's drawn position: the nearest whole page, halves away from
// zero, kept in the list; Now for a position that is not finite.
HUDPage dottedPage(double position);

// The dots show while the pointer is inside, the island holds the keyboard, or it is pinned.
bool showsPageNavigation(bool pointerInside, bool keyboardMode, const HUDMode& mode);
// 0.68 while the pointer is over the dots, else 0.58 while they show, else 0 (hidden, still laid out).
double pageDotsOpacity(bool pageDotsHovered, bool showsPageNavigation);
// The pointer over the dots counts only on the Now page while it shows media; elsewhere the flag keeps
// its last value.
bool tracksPageDotsHover(HUDPage selectedPage, bool nowShowsMedia);

// A key the focused control left (or that reached the island itself): Escape always; the arrows page
// unless a text field is being edited, when they stay the field's.
IslandKeyCommand keyCommand(IslandKey key, bool textEntryIsActive);
// A key the island takes ahead of its focused control: Enter activates a focused button; the arrows
// page from a button, where they would move the focus, unless a text field is being edited; the page
// keys page from any control at any time. Every other key goes to the control first.
IslandKeyCommand keyCommandAhead(IslandKey key, bool focusedIsButton, bool textEntryIsActive);
// Leaving for any page but Today ends the Today page's text entry (its quick-add field).
bool cancelsTextEntry(HUDPage newPage, bool textEntryIsActive);

}  // namespace ExpandedHUDPresentation

// The numbers of the page dots, in points.
namespace PageDotsLook {

inline constexpr double buttonSide = 24;
inline constexpr double spacing = 5;
inline constexpr double capsuleHeight = 4.5;
inline constexpr double bottomPadding = 4;

// 9 wide for the marked page, 4.5 for the others.
double capsuleWidth(bool marked);
RGBAColor capsuleFill(bool marked);

}  // namespace PageDotsLook
}  // namespace nimbrel
