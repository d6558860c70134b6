/*
 * Builds a row of a symbol and a wrapping text; on each status change the text label is kept and
 * restyled, while the symbol widget is replaced.
 */
#include "app/settings/SettingsStatusLine.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextLabel.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

SettingsStatusLine::SettingsStatusLine(QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), text_(new QLabel(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    layout_->addWidget(text_, 1);
}

void SettingsStatusLine::setStatus(const SettingsStatusLabel& label, bool caption) {
    // Comes before the symbol is made, because the symbol takes its size from the text's font.
    if (caption) text_->setFont(SettingsTextStyle::caption(font()));
    showStatus(*text_, label.text, label.tone);
    // A symbol's name, size and colour are fixed at construction, so a new status needs a new
    // widget. Deleting the old one also takes it out of the layout; on the first call the pointer
    // is null and nothing happens.
    delete symbol_;
    const QString symbol = QString::fromUtf8(label.symbol.data(), static_cast<qsizetype>(label.symbol.size()));
    symbol_ = new SettingsSymbol(symbol, text_->font().pointSizeF(), toneColor(label.tone, palette()), this);
    layout_->insertWidget(0, symbol_, 0, Qt::AlignTop);
}

QString SettingsStatusLine::text() const {
    return text_->text();
}

}  // namespace nimbrel
