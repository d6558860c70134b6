/*
 * Lays the metrics out row by row and changes the number of columns as the width changes. Each
 * resize passes through columnsFor to arrange, which rebuilds the grid only when the count
 * differs.
 */
#include "app/system/SystemMetricGrid.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QResizeEvent>

namespace nimbrel {

SystemMetricGrid::SystemMetricGrid(Spacing spacing, std::vector<QWidget*> metrics, QWidget* parent)
    : QWidget(parent), spacing_(spacing), metrics_(std::move(metrics)), layout_(new QGridLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setHorizontalSpacing(static_cast<int>(std::lround(spacing_.column)));
    layout_->setVerticalSpacing(static_cast<int>(std::lround(spacing_.row)));
    for (QWidget* metric : metrics_)
        metric->setParent(this);
    // Starts with all metrics in one row, until the first resize supplies a real width.
    arrange(static_cast<int>(metrics_.size()));
}

int SystemMetricGrid::columnsFor(double width, const Spacing& spacing, int count) {
    const double perColumn = spacing.minimumColumnWidth + spacing.column;
    // There is one gap fewer than columns, so one gap is added to the width before dividing: 320
    // with columns of 100 and gaps of 10 gives 330 / 110 = 3.
    const int fitting = perColumn > 0 ? static_cast<int>(std::floor((width + spacing.column) / perColumn)) : count;
    return std::clamp(fitting, 1, std::max(count, 1));
}

void SystemMetricGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(columnsFor(event->size().width(), spacing_, static_cast<int>(metrics_.size())));
}

void SystemMetricGrid::arrange(int columns) {
    if (columns == columns_) return;
    columns_ = columns;
    for (QWidget* metric : metrics_)
        layout_->removeWidget(metric);
    // QGridLayout keeps its column count when widgets leave, so old stretches would go on claiming
    // width for empty columns.
    for (int column = 0; column < layout_->columnCount(); ++column)
        layout_->setColumnStretch(column, 0);
    for (std::size_t index = 0; index < metrics_.size(); ++index) {
        const int position = static_cast<int>(index);
        layout_->addWidget(metrics_[index], position / columns, position % columns);
    }
    for (int column = 0; column < columns; ++column)
        layout_->setColumnStretch(column, 1);
}

}  // namespace nimbrel
