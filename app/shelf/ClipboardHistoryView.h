#pragma once

#include <vector>

#include <QWidget>

#include "app/shelf/ClipboardHistoryPresentation.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class ClipboardHistoryCard;
class ClipboardHistoryNoticeView;
class ShelfStripView;
struct ShelfViewEnvironment;

// The Clipboard section of the Shelf page: why there is no history, an invitation to copy something,
// or the history as a strip of cards, newest first. A card keeps its state while its entry moves (it is
// the entry's card for as long as the entry stays).
class ClipboardHistoryView : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardHistoryView(const ShelfViewEnvironment& environment, QWidget* parent = nullptr);

    ClipboardHistoryContent content() const { return content_; }
    ClipboardHistoryNoticeView* notice() const { return notice_; }
    ShelfStripView* strip() const { return strip_; }
    std::vector<ClipboardHistoryCard*> cards() const;

private:
    void follow();

    const ShelfViewEnvironment& environment_;
    ClipboardHistoryContent content_ = ClipboardHistoryContent::disabled;
    ClipboardHistoryNoticeView* notice_;
    ShelfStripView* strip_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
