#include "app/settings/QtKeyDownMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>

#include "app/settings/HotKeyPressTranslation.h"

namespace nimbrel {

class QtKeyDownMonitor::Filter final : public QObject {
public:
    explicit Filter(std::function<void(const HotKeyPress&)> handler) : handler_(std::move(handler)) {}

    // The handler may end the recording and so remove the monitor from inside it: the filter stays
    // until the event loop deletes it, but hears nothing more.
    void stop() { stopped_ = true; }

    void reportTakenPress() {
        if (!stopped_) handler_(HotKeyPress{std::nullopt, 0, true});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (stopped_) return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepted, the press reaches the windows as a key press and no shortcut takes it.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            const auto* press = static_cast<QKeyEvent*>(event);
            if (!isModifierKey(press->key())) {
                handler_(hotKeyPress(press->key(), press->modifiers()));
            }
            return true;
        }
        case QEvent::KeyRelease:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const HotKeyPress&)> handler_;
    bool stopped_ = false;
};

QtKeyDownMonitor::QtKeyDownMonitor(std::function<void(const HotKeyPress&)> handler)
    : filter_(new Filter(std::move(handler))),
      // Reported from the event loop, outside the native event filter: the handler may end the recording
      // and so remove this monitor, the watch included.
      takenPressWatch_([filter = filter_] {
          if (filter) {
              // Queued with the filter as its context, the call is dropped once the filter is deleted.
              QMetaObject::invokeMethod(
                  filter.data(),
                  [filter] {
                      if (Filter* const alive = filter.data(); alive != nullptr) alive->reportTakenPress();
                  },
                  Qt::QueuedConnection);
          }
      }) {
    QCoreApplication::instance()->installEventFilter(filter_);
}

QtKeyDownMonitor::~QtKeyDownMonitor() {
    if (Filter* const filter = filter_.data(); filter != nullptr) {
        filter->stop();
        if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(filter);
        filter->deleteLater();
    }
}

KeyDownMonitorInstaller QtKeyDownMonitor::installer() {
    return [](std::function<void(const HotKeyPress&)> handler) -> std::unique_ptr<KeyDownMonitor> {
        if (!QCoreApplication::instance()) return nullptr;
        return std::make_unique<QtKeyDownMonitor>(std::move(handler));
    };
}

}  // namespace nimbrel
