#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

namespace nimbrel {

// The media card's square cover-art thumbnail: the hub's picture filling the square (cropped, aspect
// kept), or without one a faint tile with a note symbol at 38 % of its side; clipped to rounded
// corners and outlined. Hidden from assistive technologies.
class MediaArtworkView : public QWidget {
    Q_OBJECT
public:
    MediaArtworkView(std::optional<QImage> artwork, double side, double cornerRadius, QWidget* parent = nullptr);

    bool showsPlaceholder() const { return !artwork_ || artwork_->isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> artwork_;
    double side_;
    double cornerRadius_;
};

}  // namespace nimbrel
