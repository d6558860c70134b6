/*
 * Places the announcer's element in Qt's accessibility tree and turns each announcement into a
 * change of its name. The accessible interface copies neither text nor priority but reads them
 * from the element when asked, so both are set before the event is posted.
 */
#include "platform/accessibility/LiveStatusAnnouncer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>

namespace nimbrel {

namespace {

class LiveStatusAccessible final : public QAccessibleObject {
public:
    explicit LiveStatusAccessible(LiveStatusElement* element) : QAccessibleObject(element), element_(element) {}

    // The element has no QObject parent, so its place directly beneath the application is stated
    // here.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? element_->text : QString();
    }
    QAccessible::Role role() const override {
        // Low and medium priorities share one role; only a high one becomes an alert.
        return element_->priority == AnnouncementPriority::high ? QAccessible::AlertMessage : QAccessible::Notification;
    }
    QAccessible::State state() const override { return {}; }

private:
    LiveStatusElement* element_;
};

}  // namespace

// The element's interface goes into Qt's accessibility cache directly, which owns it and drops it with
// the element: the program's one accessibility factory (app/design) knows nothing of it.
LiveStatusAnnouncer::LiveStatusAnnouncer() {
    QAccessible::registerAccessibleInterface(new LiveStatusAccessible(&element_));
}

void LiveStatusAnnouncer::announce(const std::string& text, AnnouncementPriority priority) {
    element_.text = QString::fromStdString(text);
    element_.priority = priority;
    // It carries no text: a listener asks the interface for the name, which is already the new
    // one.
    QAccessibleEvent changed(&element_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace nimbrel
