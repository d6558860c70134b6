#pragma once

#include <QWidget>

namespace nimbrel {

// The island's colour over one edge of a view whose content goes on beyond that edge, clearing towards
// the view's middle, so that what is cut there fades out instead of ending mid-word or mid-button. It
// takes no input; its owner places it over the edge and shows it while more lies beyond.
class EdgeFadeView final : public QWidget {
    Q_OBJECT
public:
    EdgeFadeView(Qt::Edge edge, QWidget* parent);

    // How far into the view a fade reaches at the size scale `sizeScale`: 24 points times c.
    static int reach(double sizeScale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Edge edge_;
};

}  // namespace nimbrel
