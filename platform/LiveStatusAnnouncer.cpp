/*
 * Passes status texts to assistive technology through Qt's accessibility layer. announce stores
 * the text and priority in one element and then reports a name change; Qt reaches the element
 * through the factory that the constructor installs, whose accessible object reads both values
 * live. They must be stored before the event goes out, or a reader that queries during it would
 * get the previous text.
 */
#include "platform/LiveStatusAnnouncer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>

namespace nimbrel {

namespace {

class LiveStatusAccessible final : public QAccessibleObject {
public:
    explicit LiveStatusAccessible(LiveStatusElement* element) : QAccessibleObject(element), element_(element) {}

    QAccessibleInterface* parent() const override {
        // Places the element under the application's own accessible object, so that a reader
        // walking up from it arrives at the program.
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? element_->text : QString();
    }
    QAccessible::Role role() const override {
        return element_->priority == AnnouncementPriority::high ? QAccessible::AlertMessage : QAccessible::Notification;
    }
    QAccessible::State state() const override { return {}; }

private:
    LiveStatusElement* element_;
};

QAccessibleInterface* liveStatusFactory(const QString&, QObject* object) {
    // Qt may offer objects of other types here; null leaves those to the other factories.
    auto* element = qobject_cast<LiveStatusElement*>(object);
    return element != nullptr ? new LiveStatusAccessible(element) : nullptr;
}

}  // namespace

LiveStatusAnnouncer::LiveStatusAnnouncer() {
    // The static initializer runs once per process, so further announcers do not install the
    // factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(liveStatusFactory);
        return true;
    }();
    (void)factoryInstalled;
}

void LiveStatusAnnouncer::announce(const std::string& text, AnnouncementPriority priority) {
    element_.text = QString::fromStdString(text);
    element_.priority = priority;
    QAccessibleEvent changed(&element_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace nimbrel
