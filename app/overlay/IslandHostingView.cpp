#include "app/overlay/IslandHostingView.h"

#include <QVBoxLayout>

namespace nimbrel {

IslandHostingView::IslandHostingView(std::unique_ptr<QWidget> rootView) : rootView_(rootView.release()) {
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rootView_);
}

}  // namespace nimbrel
