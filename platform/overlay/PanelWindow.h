#pragma once

#include <QWidget>

namespace nimbrel {

// The top-level widget of an overlay panel, whose native window can be made anew while it is hidden, with
// what its attributes ask for now (a visual with or without an alpha channel): the widget and its children
// stay; its `QWindow`, the native window and the backing store Qt paints it through are new.
class PanelWindow final : public QWidget {
public:
    using QWidget::QWidget;

    void remakeNativeWindow() {
        destroy();
        create();
    }
};

}  // namespace nimbrel
