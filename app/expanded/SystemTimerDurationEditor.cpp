/*
 * Lays out the editor and ties its buttons to minutes that the host owns. Minus and plus go
 * through the value view's adjust(), which writes the shared minutes; the observer then refreshes
 * which of the two is enabled. Start and close only run the host's callbacks, and the minutes are
 * not passed along, so the host reads them from its own value. Sizes are applied once at
 * construction and again on each change of the size scale.
 */
#include "app/expanded/SystemTimerDurationEditor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandIconButton.h"
#include "app/design/IslandPillButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/WholePoints.h"
#include "app/expanded/ModuleTextView.h"
#include "app/expanded/TimerMinutesValueView.h"
#include "app/system/TimerDurationEditorPolicy.h"

namespace nimbrel {
namespace {

namespace Policy = TimerDurationEditorPolicy;

ModuleText headerText() {
    return {.lines = {{NimbrelLocalization::text("Custom timer"), 12.5, QFont::DemiBold, DesignTokens::textPrimary, 1}},
            .symbol = QStringLiteral("timer"),
            .symbolColor = DesignTokens::tintTimer,
            // The symbol is not read out.
            .accessibleName = NimbrelLocalization::text("Custom timer")};
}

}  // namespace

// Members are initialised in the order the header declares them, which gives the child widgets
// their order as well: title, close, minus, value, plus, start. Qt's default tab order follows the
// order of creation, so moving a declaration can change keyboard navigation.
SystemTimerDurationEditor::SystemTimerDurationEditor(const AppearanceModel& appearance, FrameClock& clock,
                                                     ObservableValue<int>& minutes, std::function<void()> start,
                                                     std::function<void()> cancel, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      minutes_(minutes),
      layout_(new QVBoxLayout(this)),
      header_(new QHBoxLayout),
      stepper_(new QHBoxLayout),
      title_(new ModuleTextView(appearance, headerText(), this)),
      close_(new IslandIconButton(appearance, clock, QStringLiteral("xmark"), NimbrelLocalization::text("Cancel"),
                                  false, this)),
      minus_(new IslandIconButton(appearance, clock, QStringLiteral("minus"),
                                  NimbrelLocalization::text("Decrease duration"), false, this)),
      value_(new TimerMinutesValueView(appearance, minutes, this)),
      plus_(new IslandIconButton(appearance, clock, QStringLiteral("plus"),
                                 NimbrelLocalization::text("Increase duration"), false, this)),
      start_(new IslandPillButton(appearance, clock, NimbrelLocalization::text("Start timer"),
                                  QStringLiteral("play.fill"), false, false, this)) {
    setAccessibleName(NimbrelLocalization::text("Custom timer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout_->setContentsMargins(0, 0, 0, 0);

    // Stretch 1 lets the title take the spare width, which pushes the close button to the trailing
    // edge.
    header_->addWidget(title_, 1, Qt::AlignVCenter);
    header_->addWidget(close_, 0, Qt::AlignVCenter);
    // header_ was created without a parent; addLayout() makes layout_ its owner, as it does for
    // stepper_ below.
    layout_->addLayout(header_);

    // Equal stretches on both sides keep the stepper centred.
    stepper_->addStretch(1);
    stepper_->addWidget(minus_, 0, Qt::AlignVCenter);
    stepper_->addWidget(value_, 0, Qt::AlignVCenter);
    stepper_->addWidget(plus_, 0, Qt::AlignVCenter);
    stepper_->addStretch(1);
    layout_->addLayout(stepper_);

    layout_->addWidget(start_, 0, Qt::AlignHCenter);

    // Both callbacks are called without a check, and calling an empty std::function throws, so the
    // host must pass real ones.
    connect(close_, &QAbstractButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    connect(start_, &QAbstractButton::clicked, this, [start = std::move(start)] { start(); });
    connect(minus_, &QAbstractButton::clicked, this, [this] { value_->adjust(AdjustDirection::decrement); });
    connect(plus_, &QAbstractButton::clicked, this, [this] { value_->adjust(AdjustDirection::increment); });

    // Brings sizes and button states in line with the present values; the observers below deal
    // with later changes.
    applyScale(appearance_.sizeScale().value());
    refreshButtons();
    minutesObservation_ = minutes_.addObserver([this](int) { refreshButtons(); });
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double scale) { applyScale(scale); });
}

void SystemTimerDurationEditor::applyScale(double sizeScale) {
    layout_->setSpacing(wholePoints(Policy::spacing.at(sizeScale)));
    header_->setSpacing(wholePoints(Policy::spacing.at(sizeScale)));
    stepper_->setSpacing(wholePoints(Policy::stepperSpacing.at(sizeScale)));
    const double diameter = Policy::iconButtonDiameter(sizeScale);
    const double symbol = appearance_.scaledFontSize(IslandIconButton::standardSymbolPointSize);
    for (IslandIconButton* button : {close_, minus_, plus_})
        button->setMetrics(diameter, symbol);
    // The pill button gets the icon buttons' diameter as its height, rounded to whole points, so
    // the two kinds match at each scale.
    start_->setFixedHeight(wholePoints(diameter));
}

void SystemTimerDurationEditor::refreshButtons() {
    // Runs for every change of the minutes, whether from these buttons, the value view's arrow
    // keys or the host, so the states follow the value and not the clicks.
    minus_->setEnabled(Policy::canDecrease(minutes_.value()));
    plus_->setEnabled(Policy::canIncrease(minutes_.value()));
}

}  // namespace nimbrel
