#pragma once

#include "core/display/Rect.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

// Where the lock-screen card sits on a screen and how large it is, and whether it may take the pointer
// there. Rectangles have their origin at the screen's bottom left (y up). Pure.
namespace LockWidgetLayout {

// What the card shows; an empty card has the media card's size.
enum class ContentKind { media, timer, calendar, empty };
// "media", "timer", "calendar" or "empty", for the log.
const char* name(ContentKind content);

// Centred horizontally, narrowed (never shortened) to leave 32 points on each side, its bottom edge
// max(22 % of the screen height, 180) above the screen's bottom unless the screen is too short for it.
Rect frame(const Rect& screen, ContentKind content, LockScreenWidgetSize widgetSize);

// Only a card of at least 320 x 110 at its resting height (within a point), 31 points clear of both
// side edges, takes the pointer; any size that is not finite takes none.
bool permitsPointerInput(const Rect& screen, const Rect& card);

// The card's corner radius: 26 points compact, 28 comfortable.
double cornerRadius(LockScreenWidgetSize widgetSize);

}  // namespace LockWidgetLayout
}  // namespace nimbrel
