#pragma once

#include <QEvent>
#include <QPointer>

class QWidget;

namespace nimbrel {

// A widget's request that the scrolling view holding it bring it wholly into view (as far as it fits)
// once that view has laid out its new size: a control that opens something below the visible part of
// a page asks for it, so that what it opened does not wait out of sight. The request goes to the
// widget's parents, nearest first, until one takes it; a view that scrolls takes it by accepting it.
class RevealRequest final : public QEvent {
public:
    static QEvent::Type kind();
    // Sends the request for `widget` up its parents; returns whether one of them took it.
    static bool send(QWidget& widget);

    QWidget* widget() const { return widget_; }

private:
    explicit RevealRequest(QWidget& widget);

    QPointer<QWidget> widget_;
};

}  // namespace nimbrel
