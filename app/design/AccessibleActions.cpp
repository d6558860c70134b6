#include "app/design/AccessibleActions.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QWidget>

namespace nimbrel::AccessibleActions {
namespace {

// The actions of one widget, kept as its child.
class AccessibleActionList final : public QObject {
public:
    AccessibleActionList(QWidget& widget, QAccessible::Role elementRole, std::vector<AccessibleAction> namedActions,
                         std::function<QString()> elementValue)
        : QObject(&widget), role(elementRole), actions(std::move(namedActions)), value(std::move(elementValue)) {}

    QAccessible::Role role;
    std::vector<AccessibleAction> actions;
    std::function<QString()> value;
};

AccessibleActionList* accessibleActionList(QObject* object) {
    if (object == nullptr) return nullptr;
    // The list has no meta-object of its own: its children are told apart by their type.
    for (QObject* child : object->children()) {
        if (auto* list = dynamic_cast<AccessibleActionList*>(child)) return list;
    }
    return nullptr;
}

// The widget as assistive technologies see it: its own actions first, then the widget's usual ones.
class NamedActionsInterface final : public QAccessibleWidget {
public:
    NamedActionsInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            if (const AccessibleActionList* list = accessibleActionList(widget()); list != nullptr && list->value) {
                return list->value();
            }
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names;
        if (const AccessibleActionList* list = accessibleActionList(widget())) {
            for (const AccessibleAction& action : list->actions)
                names.append(action.name);
        }
        // A button is still pressed as buttons are.
        if (qobject_cast<QAbstractButton*>(widget()) != nullptr) names.append(pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (const AccessibleActionList* list = accessibleActionList(widget())) {
            for (const AccessibleAction& action : list->actions) {
                if (action.name == name) {
                    // The action may take the widget away: it runs on a copy.
                    const std::function<void()> perform = action.perform;
                    perform();
                    return;
                }
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget()); button != nullptr && name == pressAction()) {
            button->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* namedActionsInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const AccessibleActionList* list = accessibleActionList(widget);
    return list != nullptr ? new NamedActionsInterface(widget, list->role) : nullptr;
}

void installFactory() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(namedActionsInterface);
        return true;
    }();
}

}  // namespace

void set(QWidget& widget, QAccessible::Role role, std::vector<AccessibleAction> actions,
         std::function<QString()> value) {
    installFactory();
    if (AccessibleActionList* list = accessibleActionList(&widget)) {
        list->role = role;
        list->actions = std::move(actions);
        list->value = std::move(value);
        return;
    }
    new AccessibleActionList(widget, role, std::move(actions), std::move(value));
}

}  // namespace nimbrel::AccessibleActions
