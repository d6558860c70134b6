/*
 * Gives assistive technologies an interface of its own for each chip, through a factory registered
 * with Qt. Qt hands the factory an object, and a chip gets an interface that adds the value and
 * the press action to what a plain widget offers.
 */
#include "app/expanded/LiveActivityChipAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

#include "app/design/NimbrelLocalization.h"
#include "app/expanded/LiveActivityChip.h"

namespace nimbrel {
namespace {

class LiveActivityChipInterface final : public QAccessibleWidget {
public:
    explicit LiveActivityChipInterface(LiveActivityChip* chip) : QAccessibleWidget(chip, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        // Only the value is answered here; the name and the other texts come from the base class.
        if (kind == QAccessible::Value) return chipAccessibleValue(*chip());
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Goes through click(), so a press from here emits the same clicked signal as the
            // mouse does.
            chip()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    LiveActivityChip* chip() const { return static_cast<LiveActivityChip*>(widget()); }
};

QAccessibleInterface* chipInterface(const QString&, QObject* object) {
    // Null for other objects leaves them to the other factories.
    if (auto* chip = qobject_cast<LiveActivityChip*>(object)) return new LiveActivityChipInterface(chip);
    return nullptr;
}

}  // namespace

void installLiveActivityChipAccessibility() {
    // A function's static is initialized once, even with several threads calling, so the factory
    // is not registered twice.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(chipInterface);
        return true;
    }();
}

QString chipAccessibleValue(const LiveActivityChip& chip) {
    return chip.isSelected() ? NimbrelLocalization::text("Selected") : NimbrelLocalization::text("Not selected");
}

}  // namespace nimbrel
