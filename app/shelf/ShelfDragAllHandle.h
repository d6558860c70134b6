#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;
class FileShelfHub;
class ShelfCardMouseView;
class ShelfDragSource;

// The Shelf page's handle that drags every file out at once: a round stack symbol, brighter while a
// drag-out runs. A drag of 4 points hands off every file; a click, Return or the "Select all" action
// selects them all. It never opens a menu.
class ShelfDragAllHandle : public QWidget {
    Q_OBJECT
public:
    ShelfDragAllHandle(const AppearanceModel& appearance, FileShelfHub& hub, QWidget* parent = nullptr);
    ~ShelfDragAllHandle() override;

    ShelfCardMouseView* mouseView() const { return mouseView_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dragAll(QWidget& view);

    const AppearanceModel& appearance_;
    FileShelfHub& hub_;
    std::unique_ptr<ShelfDragSource> dragSource_;
    ShelfCardMouseView* mouseView_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
