#pragma once

#include <QPointer>
#include <QWidget>

class QWheelEvent;

namespace nimbrel {

class AppearanceModel;
class EdgeFadeView;

// One page of the pager, seen through a window no taller than the room the panel gives: a page that fits
// shows whole and does not scroll; a taller one scrolls vertically inside the island by the wheel (one
// notch, 30 points), by a drag the pager hands on (`scrollTo`), to a control that takes the keyboard
// focus and, at its next fit, to a widget that asked for it (`RevealRequest`), with a thin indicator at
// its right edge in the island's dim fill. Where its content goes on beyond the part shown, that edge
// fades into the island, and a control brought into view stands clear of the fades. Presses pass
// through to the pager, so horizontal drags still page.
class PageScrollView : public QWidget {
    Q_OBJECT
public:
    // Takes `content` over; its fades reach in as far as the size scale of `appearance` says.
    PageScrollView(const AppearanceModel& appearance, QWidget* content, QWidget* parent = nullptr);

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
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Brings a shown widget of the content wholly into the part above the dots' band, clear of the fades,
    // as far as it fits.
    void reveal(QWidget* widget);
    void placeContent();
    // The height of the part shown above the dots' band, and how far a fade reaches into it.
    int shownHeight() const;
    int fadeReach() const;

    const AppearanceModel& appearance_;
    QWidget* content_;
    EdgeFadeView* topFade_;
    EdgeFadeView* bottomFade_;
    QWidget* indicator_;
    int offset_ = 0;
    // The widget that asked to be brought into view, until the next fit has laid out its place.
    QPointer<QWidget> pendingReveal_;
};

}  // namespace nimbrel
