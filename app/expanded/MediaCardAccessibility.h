#pragma once

namespace nimbrel {

// Makes assistive technologies read the media card as the card says: the card itself as "Now Playing"
// with "title, artist" as its value (the row, read as one element, and the duo card); each transport
// button and the heart as a button with its state ("On"/"Off", "Favorited"/"Not favorited") as its
// value, checked while selected, pressed by the press action. (The feedback line is read as its
// message; Qt's accessibility states have no mark for an element that updates frequently.) Installed
// once per program; every further call does nothing.
void installMediaCardAccessibility();

}  // namespace nimbrel
