#pragma once

#include <optional>

#include <QSizeF>

namespace nimbrel::WelcomeWindowLayoutPolicy {

// The welcome window's content size for the visible part of the main screen: 560 × 620, or 32 points
// less than the screen where that is smaller (at least 1 × 1). Without a usable size (none, a side not
// finite or not above 0), 560 × 620.
QSizeF contentSize(std::optional<QSizeF> visibleSize);
// The least content size: 380 × 380, or the content size where a side of that is smaller.
QSizeF minimumContentSize(QSizeF contentSize);

}  // namespace nimbrel::WelcomeWindowLayoutPolicy
