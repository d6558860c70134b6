/*
 * Lays out two centred, wrapping labels, a title and a fixed hint; setQuery writes the title,
 * which is empty until then.
 */
#include "app/settings/SettingsNoResultsView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

SettingsNoResultsView::SettingsNoResultsView(QWidget* parent) : QWidget(parent), title_(new QLabel(this)) {
    auto* const layout = new QVBoxLayout(this);
    // Without this the label's automatic format could render a query that contains HTML tags as
    // rich text.
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    QFont font = title_->font();
    font.setWeight(QFont::DemiBold);
    // Scaled from the label's own font, so a 10 point font gives an 11.5 point title.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    title_->setFont(font);
    auto* const hint = new QLabel(NimbrelLocalization::text("Check the spelling or try a new search."), this);
    hint->setTextFormat(Qt::PlainText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(title_);
    layout->addWidget(hint);
}

void SettingsNoResultsView::setQuery(const QString& query) {
    title_->setText(localizedFormat("No Results for “%@”", query));
}

}  // namespace nimbrel
