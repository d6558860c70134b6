#pragma once

#include <QIcon>

namespace nimbrel {

// The tray item's picture: a screen, wider than tall, with the island near the middle of its top edge,
// as the program's own icon shows it. Trays do not tint pictures, so the screen is light with a dark
// edge a pixel wide and the island dark, to read on dark and light panels alike. Drawn at each side
// trays ask for (16 to 48 pixels, and those doubled), on whole pixels.
QIcon statusItemIcon();

}  // namespace nimbrel
