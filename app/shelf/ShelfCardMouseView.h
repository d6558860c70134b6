#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace nimbrel {

// The pointer layer over a shelf card or the page's drag-all handle: raw mouse events become the calls
// of a Configuration that the card fills in. A press turns into a drag-out only after the pointer moved
// 4 points; a click that begins and ends on the remove rectangle removes without selecting; Ctrl (the
// platform's command key) and Shift presses select; the right button (or the menu key) opens the
// context menu. Draws nothing and is no accessibility element: the card below it speaks. Main thread.
class ShelfCardMouseView : public QWidget {
    Q_OBJECT
public:
    struct Configuration {
        // Plain text; shown as the view's tool tip.
        std::optional<QString> toolTipText{};
        // Where the remove button lies for a view of this size (origin top left, y down); none: no button.
        std::function<std::optional<QRectF>(QSizeF)> removeRect = [](QSizeF) { return std::optional<QRectF>{}; };
        std::function<void()> onRemoveClick = [] {};
        std::function<void(bool)> onHoverChange = [](bool) {};
        // A left press outside the remove rectangle: (command held, shift held).
        std::function<void(bool, bool)> onMouseDown = [](bool, bool) {};
        // The release of a single click without modifiers that did not become a drag.
        std::function<void()> onPlainClickUp = [] {};
        std::function<void()> onDoubleClick = [] {};
        // Starts the drag-out with the press that began the gesture.
        std::function<void(const QMouseEvent& press, QWidget& view)> beginDrag = [](const QMouseEvent&, QWidget&) {};
        // Built fresh each time the menu opens; none shows nothing.
        std::function<std::unique_ptr<QMenu>()> contextMenu = [] { return std::unique_ptr<QMenu>{}; };
    };

    // The squared distance of a press's movement that starts a drag (4 points).
    static constexpr double dragThresholdSquared = 16;

    explicit ShelfCardMouseView(QWidget* parent = nullptr);

    // Replaced whole on every update of the card; the tool tip follows.
    void setConfiguration(Configuration configuration);
    const Configuration& configuration() const { return configuration_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void beginPress(QMouseEvent* event, int clickCount);
    bool removeRectContains(QPointF point) const;
    void resetPress();

    Configuration configuration_;
    std::unique_ptr<QMouseEvent> mouseDownEvent_;
    int clickCount_ = 0;
    bool pressBeganInRemoveRect_ = false;
    bool dragStarted_ = false;
    // A press soon after a double click counts as the third click of a series.
    QElapsedTimer sinceDoubleClick_;
};

// `text` as a tool tip that is always shown as plain text, whatever markup it holds.
QString plainToolTip(const QString& text);

}  // namespace nimbrel
