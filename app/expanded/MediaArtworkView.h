#pragma once

#include <optional>
#include <string>

#include <QImage>
#include <QWidget>

#include "app/design/ContentTransition.h"

namespace nimbrel {

// The media card's square cover-art thumbnail: the hub's picture filling the square (cropped, aspect
// kept), or without one a faint tile with a note symbol at 38 % of its side; clipped to rounded
// corners and outlined. A picture of another track (a new track key) fades in over the one shown; a
// new picture of the same track replaces it at once. Hidden from assistive technologies.
class MediaArtworkView : public QWidget {
    Q_OBJECT
public:
    // `clock` runs the fades; it outlives the view.
    MediaArtworkView(FrameClock& clock, std::optional<QImage> artwork, std::optional<std::string> trackKey, double side,
                     double cornerRadius, QWidget* parent = nullptr);

    // Shows the hub's picture of `trackKey`; `change` is how a new track's picture arrives.
    void showArtwork(std::optional<QImage> artwork, const std::optional<std::string>& trackKey,
                     const MotionAnimation& change);
    bool showsPlaceholder() const { return isPlaceholder(picture_.current()); }
    const ContentTransition<std::optional<QImage>>& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static bool isPlaceholder(const std::optional<QImage>& artwork) { return !artwork || artwork->isNull(); }
    void paintTile(QPainter& painter, const std::optional<QImage>& artwork) const;

    ContentTransition<std::optional<QImage>> picture_;
    std::optional<std::string> trackKey_;
    double side_;
    double cornerRadius_;
};

}  // namespace nimbrel
