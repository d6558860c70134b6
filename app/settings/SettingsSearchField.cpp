/*
 * Takes a plain Escape for itself only while there is text to clear; any other key goes on to
 * QLineEdit's own handling.
 */
#include "app/settings/SettingsSearchField.h"

#include <QKeyEvent>

namespace nimbrel {

SettingsSearchField::SettingsSearchField(QWidget* parent) : QLineEdit(parent) {}

void SettingsSearchField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !text().isEmpty()) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace nimbrel
