/*
 * Centres a widget of limited width by placing it between two stretches.
 */
#include "app/settings/CentredRow.h"

#include <QBoxLayout>
#include <QWidget>

namespace nimbrel {

void addCentredRow(QBoxLayout& column, QWidget* widget, int maximumWidth, int stretch) {
    auto* const row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    widget->setMaximumWidth(maximumWidth);
    // The stretches have factor 0, so the widget grows first; in an 800 wide column with a maximum
    // of 600, each side gets 100.
    row->addStretch(0);
    row->addWidget(widget, 1);
    row->addStretch(0);
    column.addLayout(row, stretch);
}

}  // namespace nimbrel
