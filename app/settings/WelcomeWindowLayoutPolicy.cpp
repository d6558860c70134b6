#include "app/settings/WelcomeWindowLayoutPolicy.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::WelcomeWindowLayoutPolicy {

namespace {

constexpr double idealWidth = 560;
constexpr double idealHeight = 620;
constexpr double screenMargin = 32;
constexpr double leastSide = 380;

bool usable(double side) {
    return std::isfinite(side) && side > 0;
}

}  // namespace

QSizeF contentSize(std::optional<QSizeF> visibleSize) {
    if (!visibleSize || !usable(visibleSize->width()) || !usable(visibleSize->height())) {
        return {idealWidth, idealHeight};
    }
    return {std::min(std::max(visibleSize->width() - screenMargin, 1.0), idealWidth),
            std::min(std::max(visibleSize->height() - screenMargin, 1.0), idealHeight)};
}

QSizeF minimumContentSize(QSizeF contentSize) {
    return {std::min(contentSize.width(), leastSide), std::min(contentSize.height(), leastSide)};
}

}  // namespace nimbrel::WelcomeWindowLayoutPolicy
