/*
 * Keeps one event filter on the focused widget of the host and moves it along with the focus. The
 * keys it catches there go to the callback, and those it takes stop here.
 */
#include "app/expanded/FocusedControlKeyFilter.h"

#include <utility>

#include <QApplication>
#include <QKeyEvent>

namespace nimbrel {

FocusedControlKeyFilter::FocusedControlKeyFilter(QWidget& host, Take take)
    : QObject(&host), host_(host), take_(std::move(take)) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    // focusChanged reports changes only, so a focus that is already set is picked up by hand.
    follow(QApplication::focusWidget());
}

FocusedControlKeyFilter::~FocusedControlKeyFilter() {
    if (watched_) watched_->removeEventFilter(this);
}

void FocusedControlKeyFilter::follow(QWidget* focused) {
    if (watched_) watched_->removeEventFilter(this);
    // A focus outside the host leaves nothing watched, so keys elsewhere are untouched.
    watched_ = focused != nullptr && (focused == &host_ || host_.isAncestorOf(focused)) ? focused : nullptr;
    if (watched_) watched_->installEventFilter(this);
}

bool FocusedControlKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_.data()) return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* const key = static_cast<QKeyEvent*>(event);
    if (!take_(*watched_, *key)) return false;
    // For a shortcut override, accepting is what makes Qt send the key on as an ordinary press.
    key->accept();
    return true;
}

}  // namespace nimbrel
