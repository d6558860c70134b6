#pragma once

#include <QWidget>

class QWheelEvent;

namespace nimbrel {

// One page of the pager, seen through a window no taller than the room the panel gives: a page that fits
// shows whole and does not scroll; a taller one scrolls vertically inside the island by the wheel (one
// notch, 30 points), by a drag the pager hands on (`scrollTo`) and to a control that takes the keyboard
// focus, with a thin indicator at its right edge in the island's dim fill. Presses pass through to the
// pager, so horizontal drags still page.
class PageScrollView : public QWidget {
    Q_OBJECT
public:
    // Takes `content` over.
    explicit PageScrollView(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // Lays the content out at `width` × `naturalHeight` and shows `visibleHeight` of it (at most the
    // natural height), keeping the scroll offset within the new range.
    void fit(int width, int naturalHeight, int visibleHeight);
    // How far the content is scrolled up, and how far it can be.
    int offset() const { return offset_; }
    int maximumOffset() const;
    bool scrolls() const { return maximumOffset() > 0; }
    // Scrolls to `offset`, held within the range; returns whether the content moved.
    bool scrollTo(int offset);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // Brings a widget of the content that took the focus wholly into view, as far as it fits.
    void reveal(QWidget* focused);
    void placeContent();

    QWidget* content_;
    QWidget* indicator_;
    int offset_ = 0;
};

}  // namespace nimbrel
