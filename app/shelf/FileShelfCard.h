#pragma once

#include <vector>

#include <QWidget>

#include "app/design/AccessibleActions.h"
#include "app/design/AnimatedValue.h"
#include "app/shelf/ShelfCardMouseView.h"
#include "app/shelf/ShelfCardPresentation.h"
#include "core/concurrency/Subscription.h"
#include "core/shelf/FileShelfItem.h"

namespace nimbrel {

class AppearanceModel;
class FileShelfHub;
class FrameClock;
struct MotionAnimation;
class ShelfDragSource;

// One item of the file strip: its thumbnail (or its kind's icon until or unless there is one), its
// name cut in the middle and a caption, with hover, selection and drag-out feedback. The pointer layer
// over it (ShelfCardMouseView) carries what each gesture means: a press selects, a drag of 4 points
// drags the card's targets out, Ctrl and Shift presses select several, a double click opens, the
// top-right square removes this item alone, the right button opens the menu. With keyboard focus,
// Return opens and Delete or Backspace removes the targets. The targets of a command are the item
// alone while it is not selected, else the whole selection. Hover, selection and drag-out changes move
// at the motion level's pace. Names are outside text: drawn as plain text. Main thread only.
class FileShelfCard : public QWidget {
    Q_OBJECT
public:
    // The appearance, the frame clock, the hub and the drag source outlive the card.
    FileShelfCard(const AppearanceModel& appearance, FrameClock& frames, FileShelfHub& hub, ShelfDragSource& dragSource,
                  FileShelfItem item, QWidget* parent = nullptr);

    const FileShelfItem& item() const { return item_; }
    // The same path added again: the card keeps its state.
    void setItem(FileShelfItem item);
    bool isSelected() const;
    // Part of the drag-out under way: selected while the hub drags out.
    bool isDragged() const;
    bool isHovering() const { return hovering_; }
    QString name() const;
    QString caption() const;
    // The remove glyph shows while the pointer is over the card, unless it is being dragged out.
    bool showsRemoveGlyph() const { return hovering_ && !isDragged(); }
    // How the card is drawn now, its changes part of the way.
    ShelfCardLook look() const;
    ShelfCardMouseView* mouseView() const { return mouseView_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShelfCardMouseView::Configuration interactionConfiguration();
    std::vector<FileShelfItem> targets() const;
    // Open, Show in File Manager, Copy, Select and Remove, for this item alone.
    std::vector<AccessibleAction> accessibleActions();
    void beginDrag(std::vector<FileShelfItem> targets, QWidget& view);
    void setHovering(bool hovering);
    // Moves the selection and drag-out looks towards the hub's state.
    void followState();
    void animate(AnimatedValue& value, bool on, const MotionAnimation& token);
    void paintPreview(QPainter& painter, const QRectF& frame);

    const AppearanceModel& appearance_;
    FileShelfHub& hub_;
    ShelfDragSource& dragSource_;
    FileShelfItem item_;
    bool hovering_ = false;
    AnimatedValue hover_;
    AnimatedValue selection_;
    AnimatedValue dragged_;
    ShelfCardMouseView* mouseView_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
