#include "app/system/SystemAudioOutputPicker.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "core/system/SystemControlPolicy.h"

namespace nimbrel {

namespace {

// The island's surface under the menu.
constexpr RGBAColor menuSurface = RGBAColor::bytes(28, 28, 30);

// `top` laid over the menu's surface.
QColor onSurface(const RGBAColor& top) {
    return toQColor(RGBAColor::mix(menuSurface, top.withOpacity(1), top.alpha));
}

// The island's dark look for the menu of outputs: white names on its dark surface, a faint white
// highlight, unavailable outputs dimmed.
QPalette menuPalette() {
    QPalette palette;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, toQColor(menuSurface));
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(role, onSurface(DesignTokens::textPrimary));
        palette.setColor(QPalette::Disabled, role, onSurface(DesignTokens::textTertiary));
    }
    palette.setColor(QPalette::Highlight, onSurface(DesignTokens::fillSecondary));
    for (const auto role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        palette.setColor(role, onSurface(DesignTokens::separator));
    }
    return palette;
}

}  // namespace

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
    auto* const popup = new QMenu(this);
    popup->setPalette(menuPalette());
    popup->installEventFilter(this);
    setMenu(popup);
}

bool SystemAudioOutputPicker::eventFilter(QObject* watched, QEvent* event) {
    // Escape hides the menu; the menu would close its window, which destroys it, and a key typed right
    // after, which the X server still hands to that window (it held the keyboard), would be lost. The
    // hidden window hands it on: a second Escape closes the island.
    if (watched == menu() && event->type() == QEvent::KeyPress) {
        const auto* const key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            menu()->hide();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

void SystemAudioOutputPicker::present(const SystemAudioControlState& state, const QString& selectedTitle) {
    const auto menu = SystemControlPolicy::audioOutputMenu(state, selectedTitle.toStdString());
    if (!hasRendered_ || rendered_ != state) {
        QMenu* const popup = this->menu();
        popup->clear();
        for (const auto& item : menu.items) {
            QAction* const action = popup->addAction(literalTitle(QString::fromStdString(item.title)));
            action->setCheckable(true);
            action->setEnabled(!item.dimmed());
            if (item.id) {
                connect(action, &QAction::triggered, this, [this, id = *item.id] { choose(id); });
            }
        }
        rendered_ = state;
        renderedMenu_ = menu;
        hasRendered_ = true;
        showChecks();
    }
    setEnabled(menu.enabled);
    setText(literalTitle(selectedTitle));
    setAccessibleDescription(selectedTitle);
}

namespace {

// The room `title` (as the button shows it, "&&" as "&") needs beyond the whole pixels of its advance:
// how far its ink reaches past the advance, and two pixels for the fraction of the advance the rounding
// drops and the antialiased edge of the last letter.
int inkOverhang(const QFontMetrics& metrics, QString title) {
    title.replace(QLatin1String("&&"), QLatin1String("&"));
    return std::max(0, metrics.tightBoundingRect(title).right() + 1 - metrics.horizontalAdvance(title)) + 2;
}

}  // namespace

QSize SystemAudioOutputPicker::sizeHint() const {
    return QPushButton::sizeHint() + QSize(inkOverhang(fontMetrics(), text()), 0);
}

QSize SystemAudioOutputPicker::minimumSizeHint() const {
    return QPushButton::minimumSizeHint() + QSize(inkOverhang(fontMetrics(), text()), 0);
}

void SystemAudioOutputPicker::showChecks() {
    const QList<QAction*> actions = menu()->actions();
    for (qsizetype index = 0; index < actions.size(); ++index) {
        actions[index]->setChecked(renderedMenu_.items[static_cast<std::size_t>(index)].checked);
    }
}

void SystemAudioOutputPicker::choose(const std::string& id) {
    // A checkable item turns its check over when picked: the checks go back to the output read back.
    showChecks();
    if (SystemControlPolicy::canSelectOutput(id, rendered_)) onSelect_(id);
}

}  // namespace nimbrel
