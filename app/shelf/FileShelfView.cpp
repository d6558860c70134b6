/*
 * Shows either an invitation or a strip of cards, driven by two observed values: the hub's items
 * and the size scale. A change in either runs the same routine, which reads both afresh and then
 * matches the cards to the items by id. Every card made here gets the same drag source, and
 * showing the view starts a background prune of the hub's missing files.
 */
#include "app/shelf/FileShelfView.h"

#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/NimbrelLocalization.h"
#include "app/shelf/FileShelfCard.h"
#include "app/shelf/FileShelfEmptyView.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfCardPresentation.h"
#include "app/shelf/ShelfDragSource.h"
#include "app/shelf/ShelfStripView.h"
#include "app/shelf/ShelfViewEnvironment.h"

namespace nimbrel {

FileShelfView::FileShelfView(const ShelfViewEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      dragSource_(std::make_unique<ShelfDragSource>(environment.fileHub)),
      empty_(new FileShelfEmptyView(environment, this)),
      strip_(new ShelfStripView(environment, "shelf.files", this)) {
    setAccessibleName(NimbrelLocalization::text("File Shelf"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(empty_);
    layout->addWidget(strip_);
    const auto refresh = [this](const auto&) { follow(); };
    observations_.push_back(environment_.fileHub.items().addObserver(refresh));
    observations_.push_back(environment_.appearance.sizeScale().addObserver(refresh));
    follow();
}

FileShelfView::~FileShelfView() = default;

std::vector<FileShelfCard*> FileShelfView::cards() const {
    std::vector<FileShelfCard*> result;
    // The cast relies on follow() filling the strip with FileShelfCard objects and nothing else.
    for (QWidget* card : strip_->cards())
        result.push_back(static_cast<FileShelfCard*>(card));
    return result;
}

void FileShelfView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    environment_.fileHub.pruneMissingInBackground();
}

void FileShelfView::follow() {
    FileShelfHub& hub = environment_.fileHub;
    const std::vector<FileShelfItem>& items = hub.items().value();
    empty_->setVisible(items.empty());
    strip_->setVisible(!items.empty());
    const double f = contentScale(environment_.appearance.sizeScale().value());
    struct Key {
        const std::string& operator()(const FileShelfCard& card) const { return card.item().id; }
        const std::string& operator()(const FileShelfItem& item) const { return item.id; }
    };
    // Cards and items share the id as their key, so the card of an item that is still listed can
    // be updated through setItem, and an item without a card gets a new one.
    const std::vector<QWidget*> next = keptOrMadeCards(
        cards(), items, Key{}, [](FileShelfCard& card, const FileShelfItem& item) { card.setItem(item); },
        [this, &hub](const FileShelfItem& item) {
            return new FileShelfCard(environment_.appearance, environment_.frames, hub, *dragSource_, item);
        });
    strip_->setCards(next, 8 * f);
    // The strip is 2 points taller than a card: at a content scale of 1 that is 100 + 2 = 102.
    // Fractions are rounded to a whole number.
    strip_->setFixedHeight(
        static_cast<int>(std::lround(ShelfCardMetrics::at(environment_.appearance.sizeScale().value()).height + 2)));
}

}  // namespace nimbrel
