/*
 * Shows one child widget at a time for the timer's current state and replaces it when the content,
 * phase, size scale or arrangement changes. Each observed value leads to refresh(), which reads
 * the sources afresh, closes the editor if it must, and then either calls rebuild() or only sets
 * the clock's text. rebuild() tries the wide arrangement first and falls back to the narrow one
 * when the width is too small; resizeEvent() switches between them later. Presses go to the
 * dispatcher or to the custom timer model, and what they change comes back through the observers.
 */
#include "app/system/SystemTimerSection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/DurationFormatting.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/RevealRequest.h"
#include "app/design/RollingTextLabel.h"
#include "app/design/ScaledFont.h"
#include "app/design/TabStop.h"
#include "app/design/WholePoints.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/TimerHub.h"
#include "app/system/QuietChipButton.h"
#include "app/system/SystemCompactTimerPresetButton.h"
#include "app/system/SystemPageLabels.h"
#include "app/system/SystemPageMetrics.h"
#include "app/system/SystemProgressIndicator.h"
#include "app/system/SystemSafeModePresentation.h"
#include "core/settings/SourceSettings.h"

namespace nimbrel {

namespace {

namespace SectionPresentation = SystemTimerSectionPresentation;
using SectionContent = SystemTimerSectionContent;
using TimerPhase = TimerSnapshot::Phase;

QString timerText(std::string_view english) {
    return NimbrelLocalization::text(english);
}

QLabel* timerLabel(QWidget* parent, const AppearanceModel& appearance, std::string_view english, double pointSize,
                   QFont::Weight weight, const RGBAColor& color) {
    QLabel* const label = SystemPageLabels::text(appearance, pointSize, weight, color, parent);
    label->setText(timerText(english));
    return label;
}

// The "timer" symbol beside 14-point text, centred in `width` (its own side when 0); not read out.
QLabel* timerSymbol(QWidget* parent, const AppearanceModel& appearance, const RGBAColor& color, int width = 0) {
    auto* const label = new QLabel(parent);
    label->setPixmap(SystemPageLabels::symbol(appearance, QStringLiteral("timer"), 14, color, *parent));
    label->setAlignment(Qt::AlignCenter);
    if (width > 0) label->setFixedWidth(width);
    return label;
}

// The contents that have a narrow arrangement beside the wide one.
bool hasNarrowArrangement(SectionContent content) {
    return content == SectionContent::quickTimers || content == SectionContent::live || content == SectionContent::off;
}

// Constructing a layout with a widget installs it as that widget's layout, so this is used once
// per widget; inner layouts are made without an owner and added with addLayout(), which takes them
// over.
template <typename Layout>
Layout* spacedLayout(QWidget* owner, double spacing) {
    auto* const layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(wholePoints(spacing));
    return layout;
}

}  // namespace

// environment_ is declared before customTimer_ and so is initialised first, which lets the model
// take its dispatcher from there. Swapping the two declarations would read a member that does not
// exist yet.
SystemTimerSection::SystemTimerSection(Environment environment, QWidget* parent)
    : QWidget(parent),
      environment_(std::move(environment)),
      customTimer_(environment_.dispatcher),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    // The page gives the section its width; the arrangement that fits is chosen in it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // One generic handler serves observables of different types. The value passed in is ignored
    // because refresh() reads everything again, so it does not matter which one fired.
    const auto onChange = [this](const auto&) { refresh(); };
    if (const TimerHub* hub = environment_.timerHub) {
        // The handler captures `this`; the subscriptions are held in observations_, the last
        // member declared and so the first destroyed.
        observations_.push_back(hub->snapshot().addObserver(onChange));
        observations_.push_back(hub->isSourceEnabled().addObserver(onChange));
        observations_.push_back(hub->remaining().addObserver(onChange));
    }
    if (const HUDPreferencesModel* preferences = environment_.preferences) {
        observations_.push_back(preferences->timerSourceEnabled().addObserver(onChange));
        observations_.push_back(preferences->systemPage().addObserver(onChange));
    }
    observations_.push_back(customTimer_.isPresented().addObserver(onChange));
    observations_.push_back(environment_.appearance.sizeScale().addObserver(onChange));
    // Gives refresh() a previous state to compare with, so that the first pass does not see a
    // change from the default values.
    state_ = readState();
    // built_ is still false, so this builds the first content even if it equals the defaults in
    // shown_.
    refresh();
}

// featureOn and sourceEnabled are kept apart because they can disagree: the preference may be on
// while the hub does not report its source as enabled. Without preferences featureOn copies
// sourceEnabled, and they always agree.
SystemTimerSectionState SystemTimerSection::readState() const {
    const TimerHub* hub = environment_.timerHub;
    const bool sourceEnabled = hub != nullptr && hub->isSourceEnabled().value();
    return {.featureOn = environment_.preferences != nullptr ? environment_.preferences->timerSourceEnabled().value()
                                                             : sourceEnabled,
            .sourceEnabled = sourceEnabled,
            .phase = hub != nullptr ? hub->snapshot().value().phase : TimerPhase::idle,
            .editorPresented = customTimer_.isPresented().value(),
            .sourcesPaused = environment_.safeMode};
}

bool SystemTimerSection::showsTimerPresets() const {
    return environment_.preferences == nullptr || environment_.preferences->systemPage().value().showsTimerPresets;
}

// A missing hub and a hub without a remaining time both give an empty string, so callers need no
// check of their own.
QString SystemTimerSection::currentClock() const {
    const TimerHub* hub = environment_.timerHub;
    const auto remaining = hub != nullptr ? hub->remaining().value() : std::nullopt;
    return remaining ? DurationFormatting::clock(*remaining) : QString();
}

// clock_ is set only by liveRow() and cleared by each rebuild, so a null pointer here means that
// the content is not a live timer.
QString SystemTimerSection::clockText() const {
    return clock_ != nullptr ? clock_->text() : QString();
}

void SystemTimerSection::refresh() {
    const SystemTimerSectionState state = readState();
    const bool presets = showsTimerPresets();
    // An open editor is closed when the rules over the previous and the present state ask for it,
    // and also when the presets it is opened from are no longer shown.
    if (state.editorPresented && (SectionPresentation::closesEditor(state_, state) || !presets)) {
        // Stored before the cancel, because the refresh that follows from it compares with state_
        // and must not see the same change a second time.
        state_ = state;
        // Notifies again, and that refresh builds the section.
        customTimer_.cancel();
        // Going on would build from `state`, in which the editor is still presented.
        return;
    }
    state_ = state;
    // `compact` is copied from what is shown, so the arrangement never counts as a change here;
    // only the width decides it, in rebuild() and resizeEvent().
    const Shown wanted{.content = SectionPresentation::content(state),
                       .phase = state.phase,
                       .sizeScale = environment_.appearance.sizeScale().value(),
                       .compact = shown_.compact};
    // A tick of the remaining time leaves all four fields equal and goes on to the clock below. A
    // new phase or size scale differs and needs new widgets.
    if (!built_ || wanted != shown_) {
        // Starts from the wide arrangement so that its width is measured anew for the changed
        // content; rebuild() narrows it by itself if needed.
        rebuild(false);
        return;
    }
    if (clock_ != nullptr) {
        // The clock's digits roll at full motion, fade when it is reduced, and swap when it is off.
        const ResolvedMotionBehavior motion = environment_.appearance.motionBehavior();
        clock_->setText(currentClock(), MotionTokens::forBehavior(MotionTokens::peek, motion),
                        motion == ResolvedMotionBehavior::full);
    }
}

void SystemTimerSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // For content with a single arrangement, wideWidth_ may still hold the width of an earlier
    // content, so it must not be compared.
    if (body_ == nullptr || !hasNarrowArrangement(shown_.content)) return;
    const bool fits = wideWidth_ <= width();
    // The two are equal exactly when the arrangement is wrong: narrow although the wide one fits,
    // or wide although it does not. With a wide width of 300, growing from 280 to 320 rebuilds
    // wide, and growing on to 340 does nothing.
    if (shown_.compact == fits) rebuild(!fits);
}

// Replaces body_ with new content for state_. Called with false, it measures the wide arrangement
// and calls itself with true if that does not fit; called with true, it returns before measuring,
// so the recursion ends there.
void SystemTimerSection::rebuild(bool compact) {
    // A control of the content that goes, focused from the keyboard, hands the focus to the new content.
    const bool hadFocus = body_ != nullptr && body_->isAncestorOf(QApplication::focusWidget());
    // The focus has to be read before this point, since hiding a widget takes the focus away from
    // the controls in it.
    if (body_ != nullptr) {
        // The press that led here may still be running in one of its buttons.
        body_->hide();
        // Deletion waits for the event loop, and until then the old body stays in the layout;
        // being hidden, it takes no room beside the new one.
        body_->deleteLater();
    }
    const double scale = environment_.appearance.sizeScale().value();
    shown_ = {.content = SectionPresentation::content(state_),
              .phase = state_.phase,
              .sizeScale = scale,
              .compact = compact};
    built_ = true;
    // The old clock goes with the old body. Left set, the pointer would have refresh() write to a
    // deleted label once the content is no longer live.
    clock_ = nullptr;
    switch (shown_.content) {
    case SectionContent::collecting:
        body_ = collectingRow();
        break;
    case SectionContent::editor:
        // No check of the factory is needed here: the editor is presented only by the custom timer
        // button, which is made only when the factory is set.
        body_ = environment_.makeDurationEditor(
            customTimer_.minutes(), [this] { customTimer_.start(); }, [this] { customTimer_.cancel(); }, this);
        break;
    case SectionContent::quickTimers:
        body_ = quickTimerRow(compact);
        break;
    case SectionContent::live:
        body_ = liveRow(compact);
        break;
    case SectionContent::off:
        body_ = offRow(compact);
        break;
    case SectionContent::paused:
        // Shown only while the sources are paused, when the row has its paused word.
        body_ =
            restingRow(*SystemSafeModePresentation::pausedLabel(SystemPageRow::timer, state_.sourcesPaused), nullptr);
        break;
    }
    body_->setMinimumHeight(wholePoints(28 * contentScale(scale)));
    layout_->addWidget(body_);
    // A layout shows a newly added child only once events run. Showing it here makes it ready for
    // the focus and the reveal request that follow.
    body_->show();
    // Done before the narrow rebuild below, which then finds the focus inside body_ and hands it
    // on once more.
    if (hadFocus) focusFirstTabStop(*body_);
    // The editor opens below the presets, maybe below what a tall page shows: the page brings it in.
    if (shown_.content == SectionContent::editor) RevealRequest::send(*body_);
    // The narrow arrangement is not measured: wideWidth_ must keep the wide one's width, from
    // which resizeEvent() knows when to widen again.
    if (compact || !hasNarrowArrangement(shown_.content)) return;
    wideWidth_ = body_->sizeHint().width();
    // At width 0 there is nothing to fit into yet, and a later resize makes the choice. Equal
    // widths count as fitting, as they do in resizeEvent().
    if (width() > 0 && wideWidth_ > width()) rebuild(true);
}

QWidget* SystemTimerSection::collectingRow() {
    const AppearanceModel& appearance = environment_.appearance;
    const double c = contentScale(appearance.sizeScale().value());
    auto* const row = new QWidget(this);
    auto* const layout = spacedLayout<QHBoxLayout>(row, 8 * c);
    // This stretch and the equal one at the end centre the spinner and its word.
    layout->addStretch(1);
    layout->addWidget(new SystemProgressIndicator(environment_.frames, environment_.continuousClock,
                                                  SystemProgressIndicator::miniSide * c, row));
    layout->addWidget(timerLabel(row, appearance, "Collecting…", 11, QFont::Medium, DesignTokens::textSecondary));
    layout->addStretch(1);
    return row;
}

QWidget* SystemTimerSection::quickTimerRow(bool compact) {
    const AppearanceModel& appearance = environment_.appearance;
    auto* const row = new QWidget(this);
    auto* const layout = spacedLayout<QHBoxLayout>(row, 6 * contentScale(appearance.sizeScale().value()));
    layout->addStretch(1);
    if (!compact) layout->addWidget(timerSymbol(row, appearance, DesignTokens::tintTimer));
    layout->addWidget(quickTimerActions(row));
    layout->addStretch(1);
    row->setAccessibleName(timerText("Quick timer"));
    return row;
}

QWidget* SystemTimerSection::quickTimerActions(QWidget* parent) {
    const double scale = environment_.appearance.sizeScale().value();
    auto* const actions = new QWidget(parent);
    const double spacing = 6 * contentScale(scale);
    auto* const layout = spacedLayout<QHBoxLayout>(actions, spacing);
    for (const int minutes : SectionPresentation::presetMinutes) {
        auto* const preset =
            new SystemCompactTimerPresetButton(environment_.appearance, environment_.frames, minutes, actions);
        // `minutes` is captured by value, since the button outlives the loop variable.
        connect(preset, &QAbstractButton::clicked, this, [this, minutes] { startTimerPreset(minutes); });
        layout->addWidget(preset);
    }
    if (environment_.makeDurationEditor) {
        layout->addWidget(iconButton("slider.horizontal.3", "Custom timer", [this] { customTimer_.present(); }));
    }
    // Room for four controls at the touch floor and the three gaps between them, which take 3 × 6
    // = 18 points at a content scale of 1. The count is fixed and does not follow presetMinutes,
    // so a change to the presets has to be made here too.
    actions->setMinimumWidth(wholePoints(4 * SystemPageMetrics::touchFloor(contentScale(scale)) + 3 * spacing));
    return actions;
}

QWidget* SystemTimerSection::liveRow(bool compact) {
    const AppearanceModel& appearance = environment_.appearance;
    const double c = contentScale(appearance.sizeScale().value());
    auto* const row = new QWidget(this);
    // The island's face is the rounded design too, and gives every digit one advance.
    clock_ = new RollingTextLabel(environment_.frames, scaledFont(appearance, 20, QFont::DemiBold),
                                  DesignTokens::tintTimer, row);
    // Set without motion, so that a newly built clock shows its time at once; only later ticks,
    // set by refresh(), are animated.
    clock_->setText(currentClock(), MotionAnimation::none(), false);
    // The narrow form leaves out the caption for the phase, so there the buttons alone tell a
    // running timer from a paused one.
    if (compact) {
        auto* const column = spacedLayout<QVBoxLayout>(row, 7 * c);
        auto* const top = new QHBoxLayout;
        top->setSpacing(wholePoints(8 * c));
        top->addWidget(timerSymbol(row, appearance, DesignTokens::tintTimer));
        top->addWidget(clock_);
        top->addStretch(1);
        column->addLayout(top);
        auto* const buttons = new QHBoxLayout;
        buttons->addWidget(liveActions(row, state_.phase));
        buttons->addStretch(1);
        column->addLayout(buttons);
        return row;
    }
    auto* const layout = spacedLayout<QHBoxLayout>(row, 9 * c);
    // The same symbol width and spacing as in restingRow(), so the text starts at the same place
    // in both.
    layout->addWidget(timerSymbol(row, appearance, DesignTokens::tintTimer, wholePoints(22 * c)));
    auto* const titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(clock_);
    titles->addWidget(timerLabel(row, appearance, SectionPresentation::liveCaption(state_.phase), 10.5, QFont::Medium,
                                 DesignTokens::textSecondary));
    layout->addLayout(titles);
    // Comes on top of the layout's own spacing and, unlike it, does not grow with the size scale.
    layout->addSpacing(8);
    layout->addWidget(liveActions(row, state_.phase));
    layout->addStretch(1);
    return row;
}

QWidget* SystemTimerSection::offRow(bool compact) {
    const AppearanceModel& appearance = environment_.appearance;
    // Made without a parent, so both arrangements below must put it in a layout, which gives it to
    // the row.
    auto* const openSources = new QuietChipButton(appearance, environment_.frames, timerText("Open Sources"));
    connect(openSources, &QAbstractButton::clicked, this, [this] { openTimerSwitch(); });
    if (!compact) return restingRow("Off", openSources);
    const double c = contentScale(appearance.sizeScale().value());
    auto* const row = new QWidget(this);
    auto* const column = spacedLayout<QVBoxLayout>(row, 7 * c);
    auto* const top = new QHBoxLayout;
    top->setSpacing(wholePoints(8 * c));
    top->addWidget(timerSymbol(row, appearance, DesignTokens::textSecondary));
    top->addWidget(timerLabel(row, appearance, "Timer", 12.5, QFont::DemiBold, DesignTokens::textPrimary));
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(openSources, 0, Qt::AlignLeading);
    return row;
}

QWidget* SystemTimerSection::restingRow(std::string_view caption, QWidget* trailing) {
    const AppearanceModel& appearance = environment_.appearance;
    const double c = contentScale(appearance.sizeScale().value());
    auto* const row = new QWidget(this);
    auto* const layout = spacedLayout<QHBoxLayout>(row, 9 * c);
    layout->addWidget(timerSymbol(row, appearance, DesignTokens::textSecondary, wholePoints(22 * c)));
    auto* const titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(timerLabel(row, appearance, "Timer", 12.5, QFont::DemiBold, DesignTokens::textPrimary));
    titles->addWidget(timerLabel(row, appearance, caption, 10, QFont::Medium, DesignTokens::textTertiary));
    layout->addLayout(titles);
    // Null leaves out the gap along with the widget, as for the paused content, which offers no
    // action.
    if (trailing != nullptr) {
        layout->addSpacing(6);
        layout->addWidget(trailing);
    }
    layout->addStretch(1);
    return row;
}

// The buttons are fixed to the phase they are built for. This holds because refresh() compares the
// phase too and builds new ones when it changes.
QWidget* SystemTimerSection::liveActions(QWidget* parent, TimerPhase phase) {
    auto* const actions = new QWidget(parent);
    auto* const layout =
        spacedLayout<QHBoxLayout>(actions, 9 * contentScale(environment_.appearance.sizeScale().value()));
    for (const SystemTimerLiveAction& live : SectionPresentation::liveActions(phase)) {
        // The action is copied into the handler, which therefore does not depend on the list after
        // the loop. It may be empty, and then a press does nothing.
        layout->addWidget(iconButton(live.symbol, live.label, [this, action = live.action] {
            if (action) environment_.dispatcher.perform(*action);
        }));
    }
    return actions;
}

QAbstractButton* SystemTimerSection::iconButton(std::string_view symbol, std::string_view label,
                                                std::function<void()> action) {
    // A string_view need not end in a null character, so the length is passed along. No parent is
    // passed to the factory; the caller's layout takes the button over.
    return environment_.makeIconButton(QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size())),
                                       timerText(label), std::move(action));
}

// With the Timer switch off, a press leads to that switch instead of starting anything. Without
// preferences there is no switch to ask, and the request goes straight to the dispatcher.
void SystemTimerSection::startTimerPreset(int minutes) {
    if (environment_.preferences != nullptr && !environment_.preferences->timerSourceEnabled().value()) {
        openTimerSwitch();
        return;
    }
    // The dispatcher starts it only while timer actions are available.
    environment_.dispatcher.perform(SectionPresentation::presetStart(minutes));
}

void SystemTimerSection::openTimerSwitch() {
    environment_.dispatcher.openSourceSwitch(&SourceSettings::timerEnabled);
}

}  // namespace nimbrel
