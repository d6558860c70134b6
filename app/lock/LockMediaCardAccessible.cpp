/*
 * Gives the media card's painted slots, which are no widgets, an accessible interface of their
 * own. The card is described as a group that makes a SlotInterface for a shown slot. Such an
 * interface holds only a guarded card pointer and a slot number: it asks the card for the slot's
 * description when questioned, and hands a press to pressSlot, where a mouse click ends up too.
 */
#include "app/lock/LockMediaCardAccessible.h"

#include <optional>

#include <QAccessibleActionInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "app/design/AccessibleActions.h"
#include "app/lock/LockMediaCardView.h"

namespace nimbrel::LockMediaCardAccessible {
namespace {

// Must match the length of the array slotRects returns, which rect() indexes by slot.
constexpr std::size_t slotCount = 5;

// One painted slot of a card; it reads the card anew at each question, so it never goes stale.
class SlotInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SlotInterface(LockMediaCardView* card, std::size_t slot) : card_(card), slot_(slot) {}

    // Turns false once the card is deleted or the slot has nothing to show.
    bool isValid() const override { return description().has_value(); }
    // A slot is only paint, so no object stands behind it; window and parent come from the card.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return card_ ? card_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(card_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        const auto shown = description();
        if (!shown) return {};
        if (kind == QAccessible::Name) return shown->label;
        if (kind == QAccessible::Value) return shown->value;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!card_) return {};
        // Rounds outwards, so the whole slot stays covered when its edges fall between pixels.
        const QRect local = card_->slotRects()[slot_].toAlignedRect();
        return QRect(card_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        const auto shown = description();
        // Only a shown slot that is no button is static text; one that has vanished still answers
        // Button.
        return shown && !shown->isButton ? QAccessible::StaticText : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const auto shown = description();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        // Slot 0 is shuffle, the only slot with an on and off state.
        if (slot_ == 0) {
            state.checkable = true;
            state.checked = shown->selected;
            state.selected = shown->selected;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters because the result is a void pointer: with two base classes, the action
        // part does not share the object's own address.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        const auto shown = description();
        return shown && shown->isButton ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // A press while the row is unusable, or on the output slot, ends in pressSlot without
        // effect.
        if (card_ && name == pressAction()) card_->pressSlot(slot_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<LockMediaCardView::SlotDescription> description() const {
        return card_ ? card_->slotDescription(slot_) : std::nullopt;
    }

    // Becomes null when the card is deleted, since an interface may be held longer than the card
    // lives.
    QPointer<LockMediaCardView> card_;
    std::size_t slot_;
};

}  // namespace

void describe(LockMediaCardView& card) {
    AccessibleActions::describe(
        card, {.role = [] { return QAccessible::Grouping; },
               .parts = {.count = slotCount,
                         .isShown = [&card](std::size_t slot) { return card.slotDescription(slot).has_value(); },
                         .make = [&card](std::size_t slot) { return new SlotInterface(&card, slot); }}});
}

}  // namespace nimbrel::LockMediaCardAccessible
