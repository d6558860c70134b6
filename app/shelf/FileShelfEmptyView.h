#pragma once

#include <QWidget>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

class IslandPillButton;
struct ShelfViewEnvironment;

// The file strip while the shelf is empty: an invitation to drop files on the island with an Add
// button, which turns into a drop target (accent glass, "Drop to add", no button) while files are
// dragged over the island.
class FileShelfEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit FileShelfEmptyView(const ShelfViewEnvironment& environment, QWidget* parent = nullptr);

    bool isDropTargeted() const;
    QString symbol() const;
    QString title() const;
    IslandPillButton* addButton() const { return addButton_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    // The symbol, the title and the note, then the button: their heights and the whole stack's.
    struct Stack {
        double symbolSide;
        double titleHeight;
        double noteHeight;
        double spacing;
        double height;
    };
    Stack stack() const;

    const ShelfViewEnvironment& environment_;
    IslandPillButton* addButton_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
