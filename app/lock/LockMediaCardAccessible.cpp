#include "app/lock/LockMediaCardAccessible.h"

#include <array>
#include <optional>
#include <vector>

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "app/lock/LockMediaCardView.h"

namespace nimbrel::LockMediaCardAccessible {
namespace {

constexpr std::size_t slotCount = 5;

// One painted slot of a card; it reads the card anew at each question, so it never goes stale.
class SlotInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SlotInterface(LockMediaCardView* card, std::size_t slot) : card_(card), slot_(slot) {}

    bool isValid() const override { return description().has_value(); }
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
        const QRect local = card_->slotRects()[slot_].toAlignedRect();
        return QRect(card_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        const auto shown = description();
        return shown && !shown->isButton ? QAccessible::StaticText : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const auto shown = description();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        if (slot_ == 0) {
            state.checkable = true;
            state.checked = shown->selected;
            state.selected = shown->selected;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        const auto shown = description();
        return shown && shown->isButton ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (card_ && name == pressAction()) card_->pressSlot(slot_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<LockMediaCardView::SlotDescription> description() const {
        return card_ ? card_->slotDescription(slot_) : std::nullopt;
    }

    QPointer<LockMediaCardView> card_;
    std::size_t slot_;
};

// The card: its widget children, then its shown slots in order.
class CardInterface final : public QAccessibleWidget {
public:
    explicit CardInterface(LockMediaCardView* card) : QAccessibleWidget(card, QAccessible::Grouping) {}
    CardInterface(const CardInterface&) = delete;
    CardInterface& operator=(const CardInterface&) = delete;
    ~CardInterface() override {
        for (const std::optional<QAccessible::Id>& id : slotIDs_) {
            if (id) QAccessible::deleteAccessibleInterface(*id);
        }
    }

    int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(shownSlots().size()); }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const std::vector<std::size_t> shown = shownSlots();
        const auto position = static_cast<std::size_t>(index - widgets);
        return position < shown.size() ? slotInterface(shown[position]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<std::size_t> shown = shownSlots();
        for (std::size_t position = 0; position < shown.size(); ++position) {
            const std::optional<QAccessible::Id>& id = slotIDs_[shown[position]];
            if (id && QAccessible::accessibleInterface(*id) == child) {
                return QAccessibleWidget::childCount() + static_cast<int>(position);
            }
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (const std::size_t slot : shownSlots()) {
            QAccessibleInterface* candidate = slotInterface(slot);
            if (candidate->rect().contains(x, y)) return candidate;
        }
        return QAccessibleWidget::childAt(x, y);
    }

private:
    LockMediaCardView* card() const { return static_cast<LockMediaCardView*>(widget()); }

    std::vector<std::size_t> shownSlots() const {
        std::vector<std::size_t> shown;
        for (std::size_t slot = 0; slot < slotCount; ++slot) {
            if (card()->slotDescription(slot)) shown.push_back(slot);
        }
        return shown;
    }
    // Made once per slot and registered with the accessibility cache, which hands it out by its id.
    QAccessibleInterface* slotInterface(std::size_t slot) const {
        std::optional<QAccessible::Id>& id = slotIDs_[slot];
        if (!id) id = QAccessible::registerAccessibleInterface(new SlotInterface(card(), slot));
        return QAccessible::accessibleInterface(*id);
    }

    mutable std::array<std::optional<QAccessible::Id>, slotCount> slotIDs_{};
};

QAccessibleInterface* cardInterface(const QString&, QObject* object) {
    auto* card = qobject_cast<LockMediaCardView*>(object);
    return card != nullptr ? new CardInterface(card) : nullptr;
}

}  // namespace

void install() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(cardInterface);
        return true;
    }();
}

}  // namespace nimbrel::LockMediaCardAccessible
