#include "app/expanded/ModuleElementView.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace nimbrel {
namespace {

class ModuleElementInterface final : public QAccessibleWidget {
public:
    explicit ModuleElementInterface(ModuleElementView* view)
        : QAccessibleWidget(view, view->isAdjustable() ? QAccessible::Slider : QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return view()->accessibleLabel();
        if (kind == QAccessible::Value) return view()->accessibleValue();
        return QAccessibleWidget::text(kind);
    }

    // The children are drawn parts of the one element.
    int childCount() const override { return view()->exposesChildren() ? QAccessibleWidget::childCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        return view()->exposesChildren() ? QAccessibleWidget::child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return view()->exposesChildren() ? QAccessibleWidget::indexOfChild(child) : -1;
    }

    QStringList actionNames() const override {
        if (!view()->isAdjustable()) return QAccessibleWidget::actionNames();
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (view()->isAdjustable() && action == increaseAction()) {
            view()->adjust(AdjustDirection::increment);
        } else if (view()->isAdjustable() && action == decreaseAction()) {
            view()->adjust(AdjustDirection::decrement);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    ModuleElementView* view() const { return static_cast<ModuleElementView*>(widget()); }
};

QAccessibleInterface* elementInterface(const QString&, QObject* object) {
    if (auto* view = qobject_cast<ModuleElementView*>(object)) return new ModuleElementInterface(view);
    return nullptr;
}

}  // namespace

ModuleElementView::ModuleElementView(QWidget* parent) : QWidget(parent) {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(elementInterface);
        return true;
    }();
}

void ModuleElementView::setAccessibleElement(const QString& label, const QString& value) {
    const bool valueChanged = value != value_;
    label_ = label;
    value_ = value;
    setAccessibleName(label);
    if (valueChanged) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace nimbrel
