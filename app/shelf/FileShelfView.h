#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

class FileShelfCard;
class FileShelfEmptyView;
class ShelfDragSource;
class ShelfStripView;
struct ShelfViewEnvironment;

// The Files section of the Shelf page: an invitation to drop files while the shelf is empty, else a
// strip with one card per item, newest first. Its cards drag out through the one drag source it keeps.
// Each time it is shown it asks the shelf to drop the items whose files have gone.
class FileShelfView : public QWidget {
    Q_OBJECT
public:
    explicit FileShelfView(const ShelfViewEnvironment& environment, QWidget* parent = nullptr);
    ~FileShelfView() override;

    FileShelfEmptyView* emptyState() const { return empty_; }
    ShelfStripView* strip() const { return strip_; }
    std::vector<FileShelfCard*> cards() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();

    const ShelfViewEnvironment& environment_;
    std::unique_ptr<ShelfDragSource> dragSource_;
    FileShelfEmptyView* empty_;
    ShelfStripView* strip_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
