#pragma once

#include <optional>
#include <string>

#include <QImage>

#include "app/design/ContentTransition.h"
#include "app/overlay/WingArtwork.h"

namespace nimbrel {

// The album tile of a wing over time: a new track (a new track key) fades its tile in over the old one;
// a new picture of the same track, or its loading ending, replaces the tile without animation.
class WingArtworkTransition {
public:
    explicit WingArtworkTransition(FrameClock& clock) : picture_(clock, WingArtworkPicture{}) {}

    // Shows the tile of the hub's artwork of `trackKey`; `change` is the animation of a new track at this
    // motion level.
    void show(WingArtworkPicture picture, const std::optional<std::string>& trackKey, const MotionAnimation& change) {
        if (trackKey == trackKey_) {
            picture_.replace(std::move(picture));
            return;
        }
        trackKey_ = trackKey;
        picture_.change(std::move(picture), change);
    }

    const ContentTransition<WingArtworkPicture>& picture() const { return picture_; }
    void setChangeHandler(std::function<void()> handler) { picture_.setChangeHandler(std::move(handler)); }

private:
    ContentTransition<WingArtworkPicture> picture_;
    std::optional<std::string> trackKey_;
};

}  // namespace nimbrel
