/*
 * Assembles one status line from a label and an optional button, joined by a pair view that places
 * them. All of it is set in the constructor and there is no way to update it, so a changed status
 * needs a new row. Fonts and lengths are likewise taken from the size scale at that moment.
 */
#include "app/today/AgendaStatusRow.h"

#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandPillButton.h"
#include "app/design/ScaledFont.h"
#include "app/today/AgendaRowsPresentation.h"
#include "app/today/FittingPairView.h"
#include "app/today/StatusLabelView.h"

namespace nimbrel {

AgendaStatusRow::AgendaStatusRow(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& clock,
                                 const QString& symbol, const QString& text, RGBAColor tint,
                                 std::optional<QString> actionTitle, const QString& actionSymbol, bool isLoading,
                                 std::function<void()> action, QWidget* parent)
    : AgendaStatusRow(appearance, frames, clock, symbol, text, tint, std::move(actionTitle), actionSymbol, isLoading,
                      std::move(action), agendaStyle(appearance), parent) {}

// The lengths come from the agenda metrics, whose factor is kept in 0.8...1.6, while the glyph and
// text sizes go through the appearance's own font scaling. The result is a snapshot and does not
// follow later changes.
StatusLabelView::Style AgendaStatusRow::agendaStyle(const AppearanceModel& appearance) {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance.sizeScale().value());
    return {.glyphFrameWidth = metrics.glyphWidth,
            .glyphPointSize = appearance.scaledFontSize(13),
            .spacing = metrics.statusSpacing,
            .font = scaledFont(appearance, 12, QFont::Medium),
            .textColor = DesignTokens::textSecondary,
            .maximumLines = 3};
}

AgendaStatusRow::AgendaStatusRow(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& clock,
                                 const QString& symbol, const QString& text, RGBAColor tint,
                                 std::optional<QString> actionTitle, const QString& actionSymbol, bool isLoading,
                                 std::function<void()> action, const StatusLabelView::Style& style, QWidget* parent)
    : QWidget(parent) {
    const AgendaRowsMetrics metrics = AgendaRowsPresentation::metrics(appearance.sizeScale().value());
    label_ = new StatusLabelView(symbol, text, tint, isLoading, style, frames, clock);
    // Both parts are needed: a title without a callable action, or the reverse, leaves button_
    // null, and the pair is then given no second widget. Callers of actionButton() must expect
    // null.
    if (actionTitle && action) {
        button_ = new IslandPillButton(appearance, frames, *actionTitle, actionSymbol, false, false);
        // The action moves into the connection, so the parameter is empty from here on and must be
        // tested before. With this row as context, the connection ends when the row does.
        connect(button_, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
    pair_ = new FittingPairView(label_, button_, metrics.statusGap, metrics.statusSpacing, Qt::AlignRight, this);
    auto* layout = new QVBoxLayout(this);
    // Layout margins are whole pixels: the padding of 3 × s is 2.4 at the smallest factor and
    // becomes 2, and 4.8 at the largest becomes 5.
    layout->setContentsMargins(0, qRound(metrics.statusPadding), 0, qRound(metrics.statusPadding));
    layout->setSpacing(0);
    layout->addWidget(pair_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

}  // namespace nimbrel
