#pragma once

#include <memory>
#include <vector>

#include <QAbstractButton>

#include "app/design/AnimatedValue.h"
#include "app/design/SymbolTransition.h"
#include "app/shelf/ClipboardCopiedMark.h"
#include "core/concurrency/Subscription.h"
#include "core/shelf/ClipboardHistoryEntry.h"

class QMenu;

namespace nimbrel {

struct ShelfViewEnvironment;

// One entry of the clipboard strip: its kind, its one-line preview and its capture time. A click copies
// the text back and answers with a green check mark for 1.2 s; the right button offers Copy, Open Link
// (links only) and Remove. Hover lightens it and fills its copy symbol, which turns into the check mark
// and back, at the motion level's pace. The preview is outside text: drawn as plain text.
class ClipboardHistoryCard : public QAbstractButton {
    Q_OBJECT
public:
    ClipboardHistoryCard(const ShelfViewEnvironment& environment, ClipboardHistoryEntry entry,
                         QWidget* parent = nullptr);

    const ClipboardHistoryEntry& entry() const { return entry_; }
    // The same entry captured again (a new time, maybe a new place): the card keeps its state.
    void setEntry(ClipboardHistoryEntry entry);
    bool isHovering() const { return hovering_; }
    bool showsCopiedMark() const;
    // The card's background now: between its resting and hovered fills while hover changes.
    RGBAColor fill() const;
    const SymbolTransition& copyIndicator() const { return indicator_; }
    // Copies the entry's text back; a refused copy shows nothing.
    void copyToClipboard();
    // The context menu for this entry.
    std::unique_ptr<QMenu> contextMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    // Moves the copy indicator to the symbol of the card's state with the token's pace.
    void showIndicator(const MotionAnimation& token);
    void setHovering(bool hovering);
    // Copy and Remove, and Open Link for a link, for assistive technologies.
    void offerActions();

    const ShelfViewEnvironment& environment_;
    ClipboardHistoryEntry entry_;
    bool hovering_ = false;
    AnimatedValue hover_;
    SymbolTransition indicator_;
    ClipboardCopiedMark copiedMark_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
