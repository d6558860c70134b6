/*
 * Gives Qt's accessibility layer its own interfaces for the media card and its transport buttons.
 * Once installed, the factory is asked for an interface when Qt needs one for an object, and picks
 * the class by the object's type. The interfaces hold no state of their own: they read the card's
 * layout and the button's slot at the time of the query, and fall back to QAccessibleWidget for
 * the rest.
 */
#include "app/expanded/MediaCardAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

#include "app/design/NimbrelLocalization.h"
#include "app/expanded/MediaTransportButton.h"
#include "app/expanded/MediaView.h"

namespace nimbrel {
namespace {

class MediaCardInterface final : public QAccessibleWidget {
public:
    // The role is chosen once from the layout at construction, whereas the child queries below ask
    // for the layout again on each call.
    explicit MediaCardInterface(MediaView* card)
        : QAccessibleWidget(card,
                            card->layout() == MediaCardLayout::row ? QAccessible::StaticText : QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return card()->accessibleValue();
        return QAccessibleWidget::text(kind);
    }

    // The row is one element whose parts are not read on their own.
    int childCount() const override { return isRow() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return isRow() ? nullptr : QAccessibleWidget::child(index);
    }
    // Must agree with childCount() and child(): a row that reports 0 children may not give one an
    // index either, hence -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return isRow() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

private:
    MediaView* card() const { return static_cast<MediaView*>(widget()); }
    bool isRow() const { return card()->layout() == MediaCardLayout::row; }
};

class MediaButtonInterface final : public QAccessibleWidget {
public:
    explicit MediaButtonInterface(MediaTransportButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            const std::string& value = button()->slot().accessibleValue;
            // A slot without a state text, such as "Next track", reports an empty value instead of
            // looking up an empty key.
            return value.empty() ? QString() : NimbrelLocalization::text(value);
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        return state;
    }

    // The press action is listed ahead of the inherited ones; doAction() answers the same name by
    // clicking the button.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    MediaTransportButton* button() const { return static_cast<MediaTransportButton*>(widget()); }
};

// Returning null for other objects lets Qt go on to its other factories. A returned interface
// belongs to Qt, which deletes it.
QAccessibleInterface* mediaCardInterface(const QString&, QObject* object) {
    if (auto* card = qobject_cast<MediaView*>(object)) return new MediaCardInterface(card);
    if (auto* button = qobject_cast<MediaTransportButton*>(object)) return new MediaButtonInterface(button);
    return nullptr;
}

}  // namespace

void installMediaCardAccessibility() {
    // The variable exists for its initializer: a function-local static runs it a single time, even
    // with concurrent first calls.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(mediaCardInterface);
        return true;
    }();
}

}  // namespace nimbrel
