#pragma once

#include <vector>

#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/design/SymbolTransition.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class IslandPillButton;
struct ShelfViewEnvironment;

// The file strip while the shelf is empty: an invitation to drop files on the island with an Add
// button, which turns into a drop target (accent glass, "Drop to add", no button) while files are
// dragged over the island, its symbol and glass changing with the materialize motion.
class FileShelfEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit FileShelfEmptyView(const ShelfViewEnvironment& environment, QWidget* parent = nullptr);

    bool isDropTargeted() const;
    QString symbol() const;
    QString title() const;
    IslandPillButton* addButton() const { return addButton_; }
    // How far the drop target's look has come in (1: all of it).
    double dropTargetAmount() const { return targeted_.value(); }
    const SymbolTransition& shownSymbol() const { return symbol_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Takes the state of the drop; a change of it moves with `animation`.
    void follow(const MotionAnimation& animation);
    // The symbol, the title and the note, then the button: their heights and the whole stack's.
    struct Stack {
        double symbolSide;
        double titleHeight;
        double noteHeight;
        double spacing;
        double height;
    };
    Stack stack() const;
    RGBAColor symbolColor() const;

    const ShelfViewEnvironment& environment_;
    IslandPillButton* addButton_;
    SymbolTransition symbol_;
    AnimatedValue targeted_;
    std::vector<Subscription> observations_;
    std::vector<Subscription> glassObservations_;
};

}  // namespace nimbrel
