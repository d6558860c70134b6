/*
 * Lets widgets tell assistive technologies what they are through callbacks, without an accessible
 * class for each widget. A description is stored in a holder that is a child of the widget. Qt's
 * accessibility factory, installed with the first description, looks for that holder when an
 * element is asked for and makes an interface that answers from it. The interface runs the
 * callbacks at each question and falls back to QAccessibleWidget where one is absent or the holder
 * no longer applies. Painted parts get elements of their own, made on demand and remembered by id.
 */
#include "app/design/AccessibleActions.h"

#include <map>

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace nimbrel::AccessibleActions {
namespace {

// The description of one widget, kept as its child, with the type the widget had when it was described.
class AccessibleDescriptionHolder final : public QObject {
public:
    AccessibleDescriptionHolder(QWidget& widget, AccessibleDescription described)
        : QObject(&widget), description(std::move(described)), describedAs(widget.metaObject()) {}

    // The description, while the widget is still of the type that described it: its answers read the
    // widget's own members, which are gone while a base class's destructor (a hide, a close) asks.
    const AccessibleDescription* forWidget(const QObject& widget) const {
        // metaObject() is virtual, so during destruction it names the class whose destructor is
        // running. A widget described as a QPushButton reports QAbstractButton once that base is
        // being destroyed; this does not inherit QPushButton, so the answer is null.
        const QMetaObject* type = widget.metaObject();
        return type != nullptr && type->inherits(describedAs) ? &description : nullptr;
    }

    AccessibleDescription description;
    const QMetaObject* describedAs;
};

AccessibleDescriptionHolder* holderOf(QObject* object) {
    // describedInterface passes the result of a cast, which is null for an object that is not a
    // widget.
    if (object == nullptr) return nullptr;
    // The holder has no meta-object of its own: its children are told apart by their type.
    for (QObject* child : object->children()) {
        if (auto* holder = dynamic_cast<AccessibleDescriptionHolder*>(child)) return holder;
    }
    return nullptr;
}

// The base class wants a role when it is constructed, before any question is asked; role() below
// asks the callback again, so a role may change later.
QAccessible::Role roleOf(const AccessibleDescription& description) {
    return description.role ? description.role() : QAccessible::Client;
}

// A described widget as assistive technologies see it: its child widgets (unless it reads as one
// element), then its shown painted parts; its own actions first, then the widget's usual ones.
class DescribedWidgetInterface final : public QAccessibleWidget {
public:
    DescribedWidgetInterface(QWidget* widget, AccessibleDescriptionHolder* holder)
        : QAccessibleWidget(widget, roleOf(holder->description)), holder_(holder) {}
    DescribedWidgetInterface(const DescribedWidgetInterface&) = delete;
    DescribedWidgetInterface& operator=(const DescribedWidgetInterface&) = delete;
    // The cache owns the registered parts, so they are removed by id; otherwise they would outlive
    // the widget's element.
    ~DescribedWidgetInterface() override {
        for (const auto& [index, id] : partIDs_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override {
        const AccessibleDescription* described = description();
        return described != nullptr && described->role ? described->role() : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override {
        if (const AccessibleDescription* described = description()) {
            if (kind == QAccessible::Name && described->name) return described->name();
            if (kind == QAccessible::Value && described->value) return described->value();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The callback gets the usual state already filled in, so it can clear flags as well as
        // set them.
        if (const AccessibleDescription* described = description(); described != nullptr && described->state) {
            described->state(state);
        }
        return state;
    }

    // Child widgets take the first indexes and shown parts follow without gaps. With two child
    // widgets and parts 0 and 2 shown out of three, the count is 4 and child(3) is part 2.
    int childCount() const override { return widgetChildCount() + static_cast<int>(shownParts().size()); }
    QAccessibleInterface* child(int index) const override {
        const int widgets = widgetChildCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const std::vector<std::size_t> shown = shownParts();
        const auto position = static_cast<std::size_t>(index - widgets);
        return position < shown.size() ? partInterface(shown[position]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<std::size_t> shown = shownParts();
        for (std::size_t position = 0; position < shown.size(); ++position) {
            // Looks only among parts already made: one that was never made cannot be the child
            // asked about. The result counts shown parts, not part indexes, so that it agrees with
            // child().
            if (const auto id = partIDs_.find(shown[position]);
                id != partIDs_.end() && QAccessible::accessibleInterface(id->second) == child) {
                return widgetChildCount() + static_cast<int>(position);
            }
        }
        return readsChildren() ? QAccessibleWidget::indexOfChild(child) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Parts are tried before child widgets, and where two parts overlap the lower index wins.
        // Their rect() must be in screen coordinates, as x and y are.
        for (const std::size_t index : shownParts()) {
            QAccessibleInterface* part = partInterface(index);
            if (part != nullptr && part->rect().contains(x, y)) return part;
        }
        return readsChildren() ? QAccessibleWidget::childAt(x, y) : nullptr;
    }

    QStringList actionNames() const override {
        QStringList names;
        for (const AccessibleAction& action : actions())
            names.append(action.name);
        // A button is still pressed as buttons are.
        if (qobject_cast<QAbstractButton*>(widget()) != nullptr) names.append(pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        // The first match wins, so a described action that shares a name with the press action or
        // a usual one replaces it. The order must stay that of actionNames().
        for (const AccessibleAction& action : actions()) {
            if (action.name == name) {
                // The action may take the widget, and this element, away: it runs on a copy.
                const std::function<void()> perform = action.perform;
                perform();
                // Leaves at once, because the element may be gone after the call and no member may
                // be read.
                return;
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget()); button != nullptr && name == pressAction()) {
            // click() does nothing on a disabled button, and toggles a checkable one as a mouse
            // press would.
            button->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    // holder_ turns null when the holder is destroyed, and the usual answers then take over.
    const AccessibleDescription* description() const { return holder_ ? holder_->forWidget(*widget()) : nullptr; }

    bool readsChildren() const {
        const AccessibleDescription* described = description();
        return described == nullptr || !described->readsChildren || described->readsChildren();
    }
    // Zero while the widget reads as one element, which makes the shown parts start at index 0.
    int widgetChildCount() const { return readsChildren() ? QAccessibleWidget::childCount() : 0; }

    std::vector<AccessibleAction> actions() const {
        const AccessibleDescription* described = description();
        return described != nullptr && described->actions ? described->actions() : std::vector<AccessibleAction>{};
    }

    std::vector<std::size_t> shownParts() const {
        std::vector<std::size_t> shown;
        const AccessibleDescription* described = description();
        if (described == nullptr) return shown;
        const AccessiblePaintedParts& parts = described->parts;
        for (std::size_t index = 0; index < parts.count; ++index) {
            // With the default count of 0 this is never reached and both part callbacks may stay
            // empty. With a higher count isShown must be set, since calling an empty std::function
            // throws.
            if (parts.isShown(index)) shown.push_back(index);
        }
        return shown;
    }
    // Made once per part and registered with the accessibility cache, which hands it out by its id.
    QAccessibleInterface* partInterface(std::size_t index) const {
        auto id = partIDs_.find(index);
        if (id == partIDs_.end()) {
            const AccessibleDescription* described = description();
            if (described == nullptr) return nullptr;
            // Keyed by part index rather than shown position, so a part keeps its element while
            // others come and go.
            id = partIDs_.emplace(index, QAccessible::registerAccessibleInterface(described->parts.make(index))).first;
        }
        return QAccessible::accessibleInterface(id->second);
    }

    QPointer<AccessibleDescriptionHolder> holder_;
    // Mutable because child() and childAt() are const but make parts on first use.
    mutable std::map<std::size_t, QAccessible::Id> partIDs_;
};

QAccessibleInterface* describedInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    AccessibleDescriptionHolder* holder = holderOf(widget);
    // Null tells Qt that this factory has no element for the object, so Qt goes on to its other
    // ways of making one.
    return holder != nullptr && holder->forWidget(*widget) != nullptr ? new DescribedWidgetInterface(widget, holder)
                                                                      : nullptr;
}

void installFactory() {
    // A static local is initialised once, so repeated describe() calls do not install the factory
    // again.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(describedInterface);
        return true;
    }();
}

}  // namespace

void describe(QWidget& widget, AccessibleDescription description) {
    installFactory();
    if (AccessibleDescriptionHolder* holder = holderOf(&widget)) {
        // Changed in place, so an element already made keeps a valid holder_ and gives the new
        // answers at its next question.
        holder->description = std::move(description);
        return;
    }
    // Owned by the widget as its child, so nothing else deletes it.
    new AccessibleDescriptionHolder(widget, std::move(description));
}

void set(QWidget& widget, QAccessible::Role role, std::vector<AccessibleAction> actions,
         std::function<QString()> value) {
    // Replaces the whole description: a name, state or parts given earlier by describe() are
    // dropped.
    describe(widget, {.role = [role] { return role; },
                      .value = std::move(value),
                      .actions = [named = std::move(actions)] { return named; }});
}

}  // namespace nimbrel::AccessibleActions
