/*
 * Builds the small composite widgets that settings pages share, plus two helpers that turn numbers
 * into text or into a slider binding. Each row makes its controls as its own children and lays
 * them out without margins, so Qt deletes them with the row. The rows read and write no setting: a
 * page reaches the switch through the row's accessor and connects it there. Button actions come in
 * as callbacks that the row only forwards to.
 */
#include "app/settings/FeaturePageRows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "app/design/NimbrelLocalization.h"
#include "app/design/SymbolImage.h"
#include "app/settings/FeaturePagePresentation.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

namespace {

QColor secondaryOf(const QWidget& widget) {
    return widget.palette().color(QPalette::PlaceholderText);
}

}  // namespace

SettingsKindHeaderRow::SettingsKindHeaderRow(const QString& title, const QString& symbol, QColor tint, QWidget* parent)
    : QWidget(parent), toggle_(new QCheckBox(title, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SettingsSymbol(symbol, 15, tint, this));
    QFont bold = toggle_->font();
    bold.setBold(true);
    toggle_->setFont(bold);
    row->addWidget(toggle_, 1);
}

SoundOptionRow::SoundOptionRow(const QString& title, std::function<void()> preview, QWidget* parent)
    : QWidget(parent),
      toggle_(new QCheckBox(title, this)),
      preview_(makeSymbolButton(QStringLiteral("play.fill"), NimbrelLocalization::text("Play a preview"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(toggle_);
    row->addStretch(1);
    row->addWidget(preview_);
    // The callback is moved into the connection, so it lives as long as the row does. It is called
    // without a check: pass a function that is not empty.
    connect(preview_, &QToolButton::clicked, this, [preview = std::move(preview)] { preview(); });
}

SourceOffRow::SourceOffRow(const QString& text, const QString& buttonTitle, std::function<void()> action,
                           QWidget* parent)
    : QWidget(parent), button_(new QPushButton(buttonTitle, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The note takes the spare width so that its text can wrap, while the button keeps its own
    // width and stays level with the first line.
    row->addWidget(makeSymbolNote(QStringLiteral("power"), text, this), 1);
    button_->setFont(SettingsTextStyle::caption(button_->font()));
    row->addWidget(button_, 0, Qt::AlignTop);
    connect(button_, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

QToolButton* makeSymbolButton(const QString& symbol, const QString& accessibleName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    const double side = SymbolImage::side(13);
    // The symbol is painted once, in the button's text color at this moment, and the icon keeps
    // that color.
    button->setIcon(
        QIcon(QPixmap::fromImage(SymbolImage::image(symbol, side, 2, button->palette().color(QPalette::ButtonText)))));
    button->setIconSize(QSize(static_cast<int>(side), static_cast<int>(side)));
    button->setToolTip(accessibleName);
    button->setAccessibleName(accessibleName);
    return button;
}

// The parent must not be null here, because its palette supplies the symbol's color.
QWidget* makeSymbolNote(const QString& symbol, const QString& text, QWidget* parent) {
    auto* note = new QWidget(parent);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SettingsSymbol(symbol, 12, secondaryOf(*parent), note), 0, Qt::AlignTop);
    row->addWidget(SettingsTextStyle::makeCaption(text, note), 1);
    return note;
}

QString settingsDurationText(double seconds) {
    // The translated text itself is the printf format, so every translation must keep exactly one
    // floating-point conversion. With "%.1f s", 12.34 gives "12.3 s".
    return QString::asprintf(NimbrelLocalization::text(FeaturePagePresentation::durationFormat).toUtf8().constData(),
                             seconds);
}

SettingsBinding<double> percentBinding(SettingsBinding<std::int64_t> field) {
    // Both closures hold their own copy of the field's binding, so the result does not depend on
    // the argument's lifetime. Moving the slider to 19.6 stores 20, and the next read gives 20.0.
    return {[field] { return static_cast<double>(field.get()); },
            [field](const double& value) { field.set(FeaturePagePresentation::percentFromSlider(value)); }};
}

}  // namespace nimbrel
