#include "app/system/SystemAudioOutputPicker.h"

#include <utility>

#include <QMenu>

#include "app/design/NimbrelLocalization.h"
#include "core/system/SystemControlPolicy.h"

namespace nimbrel {

QString literalTitle(const QString& text) {
    QString literal = text;
    return literal.replace(QLatin1Char('&'), QLatin1String("&&"));
}

SystemAudioOutputPicker::SystemAudioOutputPicker(SelectHandler onSelect, QWidget* parent)
    : QPushButton(parent), onSelect_(std::move(onSelect)) {
    setToolTip(NimbrelLocalization::text("Choose audio output"));
    setAccessibleName(NimbrelLocalization::text("Audio output"));
    setFlat(true);
    setStyleSheet(
        QStringLiteral("QPushButton { color: white; font-weight: 600; text-align: left; border: none; }"
                       "QPushButton:disabled { color: rgba(255, 255, 255, 128); }"
                       "QPushButton::menu-indicator { subcontrol-position: right center; }"));
    setMenu(new QMenu(this));
}

void SystemAudioOutputPicker::present(const SystemAudioControlState& state, const QString& selectedTitle) {
    const auto menu = SystemControlPolicy::audioOutputMenu(state, selectedTitle.toStdString());
    if (!hasRendered_ || rendered_ != state) {
        QMenu* const popup = this->menu();
        popup->clear();
        for (const auto& item : menu.items) {
            QAction* const action = popup->addAction(literalTitle(QString::fromStdString(item.title)));
            action->setCheckable(true);
            action->setChecked(item.checked);
            action->setEnabled(item.enabled);
            if (item.id) {
                connect(action, &QAction::triggered, this, [this, id = *item.id] { choose(id); });
            }
        }
        rendered_ = state;
        hasRendered_ = true;
    }
    setEnabled(menu.enabled);
    setText(literalTitle(selectedTitle));
    setAccessibleDescription(selectedTitle);
}

void SystemAudioOutputPicker::choose(const std::string& id) {
    if (SystemControlPolicy::canSelectOutput(id, rendered_)) onSelect_(id);
}

}  // namespace nimbrel
