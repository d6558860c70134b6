#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QScrollArea>

class QHBoxLayout;

namespace nimbrel {

class EdgeFadeView;
struct ShelfViewEnvironment;

// A horizontal strip of cards without scroll bars: wheel and swipe steps scroll it sideways, and while
// its cards are wider than the strip, page swipes that start over it scroll it instead of turning the
// page (the environment's paging exclusion under `id`). Where cards go on out of sight, the strip's edge
// fades into the island. The strip takes no focus itself: Tab goes from card to card.
class ShelfStripView : public QScrollArea {
    Q_OBJECT
public:
    ShelfStripView(const ShelfViewEnvironment& environment, std::string id, QWidget* parent = nullptr);

    // Shows these cards in this order, `spacing` points apart. Cards shown before and kept stay as they
    // are; the others go once control is back in the event loop, so that a card may remove itself from
    // within its own handlers.
    void setCards(const std::vector<QWidget*>& cards, double spacing);
    std::vector<QWidget*> cards() const;
    // The width of the row of cards with its padding.
    double contentWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void publishContentWidth();
    // Lays the fades over the strip's two edges and shows each while cards go on beyond it.
    void placeFades();

    const ShelfViewEnvironment& environment_;
    QWidget* row_;
    QHBoxLayout* layout_;
    EdgeFadeView* leadingFade_;
    EdgeFadeView* trailingFade_;
    std::function<void(double)> exclusion_;
};

// The cards for `values` in their order: the shown card whose value has the same key, given the new
// value with `update`, else a new card from `make`.
template <typename Card, typename Value, typename Key, typename Update, typename Make>
std::vector<QWidget*> keptOrMadeCards(const std::vector<Card*>& shown, const std::vector<Value>& values, Key key,
                                      Update update, Make make) {
    std::vector<QWidget*> cards;
    for (const Value& value : values) {
        const auto kept =
            std::find_if(shown.begin(), shown.end(), [&](Card* card) { return key(*card) == key(value); });
        if (kept == shown.end()) {
            cards.push_back(make(value));
            continue;
        }
        update(**kept, value);
        cards.push_back(*kept);
    }
    return cards;
}

}  // namespace nimbrel
