/*
 * Lays out a symbol beside a title and a wrapping body once, in the constructor, and paints the
 * rounded fill behind them. Paddings, spacings and texts are set at construction, while the fill's
 * radius is worked out from the size scale at each paint. The appearance model is held by
 * reference and must outlive the widget.
 */
#include "app/system/SystemSafeModeNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/system/SystemPageLabels.h"
#include "app/system/SystemSafeModePresentation.h"

namespace nimbrel {

SystemSafeModeNotice::SystemSafeModeNotice(const AppearanceModel& appearance, QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
    using NimbrelLocalization::text;
    namespace Presentation = SystemSafeModePresentation;
    const double c = scale();
    const QString title = text(Presentation::noticeTitle);
    const QString body = text(Presentation::noticeText);
    setAccessibleName(title);
    setAccessibleDescription(body);

    auto* const row = new QHBoxLayout(this);
    // The casts drop the fraction: at scale 1.25 the padding of 12.5 becomes 12 and the spacing of
    // 11.25 becomes 11.
    const int padding = static_cast<int>(10 * c);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(static_cast<int>(9 * c));
    auto* const symbol = new QLabel(this);
    symbol->setPixmap(
        SystemPageLabels::symbol(appearance, QStringLiteral("pause.circle"), 14, DesignTokens::tintWarning, *this));
    // Top alignment keeps the symbol by the title when the body wraps over several lines.
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto* const texts = new QVBoxLayout;
    texts->setSpacing(static_cast<int>(2 * c));
    QLabel* const titleLabel =
        SystemPageLabels::text(appearance, 12.5, QFont::DemiBold, DesignTokens::textPrimary, this);
    titleLabel->setText(title);
    QLabel* const bodyLabel =
        SystemPageLabels::text(appearance, 10.5, QFont::Normal, DesignTokens::textSecondary, this);
    bodyLabel->setWordWrap(true);
    bodyLabel->setText(body);
    texts->addWidget(titleLabel);
    texts->addWidget(bodyLabel);
    // The row takes ownership of the nested layout here; the stretch gives the texts the width the
    // symbol leaves.
    row->addLayout(texts, 1);
}

double SystemSafeModeNotice::scale() const {
    return contentScale(appearance_.sizeScale().value());
}

void SystemSafeModeNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(DesignTokens::fillQuaternary));
    const double radius = 10 * scale();
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace nimbrel
