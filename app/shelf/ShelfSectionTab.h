#pragma once

#include <vector>

#include <QAbstractButton>

#include "app/shelf/ShelfWorkspacePresentation.h"

namespace nimbrel {

class AppearanceModel;

// A section tab of the Shelf page's header: the section's symbol, its title (left out in the compact
// header) and its count, on glass tinted with the accent while it is the shown section. Always read as
// its title, valued "Selected" or "Not selected".
class ShelfSectionTab : public QAbstractButton {
    Q_OBJECT
public:
    ShelfSectionTab(const AppearanceModel& appearance, QWidget* parent = nullptr);

    void setLook(ShelfTabLook look);
    const ShelfTabLook& look() const { return look_; }
    void setShowsTitle(bool showsTitle);
    bool showsTitle() const { return showsTitle_; }
    // The width the tab takes with its title shown or not.
    double widthShowingTitle(bool showsTitle) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppearanceModel& appearance_;
    ShelfTabLook look_;
    bool showsTitle_ = true;
};

}  // namespace nimbrel
