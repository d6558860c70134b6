/*
 * Keeps the notice and the card strip in step with the clipboard hub. The hub's enabled state, its
 * entries and the size scale all lead to follow(), which reads the current values afresh, so it
 * doesn't matter which of them changed or in what order. Just one of the two children is visible
 * at a time.
 */
#include "app/shelf/ClipboardHistoryView.h"

#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/NimbrelLocalization.h"
#include "app/shelf/ClipboardHistoryCard.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/ClipboardHistoryNoticeView.h"
#include "app/shelf/ShelfStripView.h"
#include "app/shelf/ShelfViewEnvironment.h"

namespace nimbrel {

ClipboardHistoryView::ClipboardHistoryView(const ShelfViewEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      notice_(new ClipboardHistoryNoticeView(environment, this)),
      strip_(new ShelfStripView(environment, "shelf.clipboard", this)) {
    setAccessibleName(NimbrelLocalization::text("Clipboard History"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notice_);
    layout->addWidget(strip_);
    // The parameter is generic because the three observed values have different types; follow()
    // reads them itself and needs none of them passed in.
    const auto refresh = [this](const auto&) { follow(); };
    observations_.push_back(environment_.clipboardHub.isEnabled().addObserver(refresh));
    observations_.push_back(environment_.clipboardHub.items().addObserver(refresh));
    observations_.push_back(environment_.appearance.sizeScale().addObserver(refresh));
    follow();
}

// The cast is unchecked: it relies on follow() giving the strip nothing but ClipboardHistoryCard
// widgets. A widget of another type in this strip would break it.
std::vector<ClipboardHistoryCard*> ClipboardHistoryView::cards() const {
    std::vector<ClipboardHistoryCard*> result;
    for (QWidget* card : strip_->cards())
        result.push_back(static_cast<ClipboardHistoryCard*>(card));
    return result;
}

void ClipboardHistoryView::follow() {
    const ClipboardHistoryHub& hub = environment_.clipboardHub;
    const std::vector<ClipboardHistoryEntry>& entries = hub.items().value();
    content_ = ClipboardHistoryPresentation::content(hub.isEnabled().value(), entries.size());
    notice_->setVisible(content_ != ClipboardHistoryContent::strip);
    strip_->setVisible(content_ == ClipboardHistoryContent::strip);
    // While the strip shows, the hidden notice is set to the empty reason; that is not seen, and
    // the next refresh sets it again.
    notice_->setReason(content_ == ClipboardHistoryContent::disabled ? ClipboardHistoryNoticeView::Reason::disabled
                                                                     : ClipboardHistoryNoticeView::Reason::empty);
    const double s = contentScale(environment_.appearance.sizeScale().value());
    // Cards and entries are matched by id through one function object, so it needs an overload for
    // each side. Matching by position instead would hand a card's state to another entry whenever
    // one moves to the front.
    struct Key {
        const Uuid& operator()(const ClipboardHistoryCard& card) const { return card.entry().id; }
        const Uuid& operator()(const ClipboardHistoryEntry& entry) const { return entry.id; }
    };
    // The current cards go in together with the new entries; the first callback refreshes a card
    // that stays, the second makes one for an entry that has none.
    const std::vector<QWidget*> next = keptOrMadeCards(
        cards(), entries, Key{},
        [](ClipboardHistoryCard& card, const ClipboardHistoryEntry& entry) { card.setEntry(entry); },
        [this](const ClipboardHistoryEntry& entry) { return new ClipboardHistoryCard(environment_, entry); });
    strip_->setCards(next, 8 * s);
    // The base of 104 is also the notice's least height, so the section need not jump when the
    // first entry arrives. A scale of 1.1 gives 114.4, rounded to 114.
    strip_->setFixedHeight(static_cast<int>(std::lround(104 * s)));
}

}  // namespace nimbrel
