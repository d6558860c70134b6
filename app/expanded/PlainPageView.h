#pragma once

#include <QWidget>

#include "app/design/HUDPage.h"

namespace nimbrel {

// A page of the pager that holds nothing and asks for a given height: what the pager shows for a page
// whose own view does not exist yet, and what its tests page through.
class PlainPageView : public QWidget {
    Q_OBJECT
public:
    PlainPageView(HUDPage page, int naturalHeight, QWidget* parent = nullptr);

    // A new natural height; the pager measures it again.
    void setNaturalHeight(int height);
    QSize sizeHint() const override { return {0, naturalHeight_}; }

private:
    int naturalHeight_;
};

}  // namespace nimbrel
