#include "app/system/SystemTimerSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/DurationFormatting.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandIconButton.h"
#include "app/design/IslandPillButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/PlainLabel.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WholePoints.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/TimerHub.h"
#include "app/system/SystemCompactTimerPresetButton.h"

namespace nimbrel {

namespace {

namespace SectionPresentation = SystemTimerSectionPresentation;
using SectionContent = SystemTimerSectionContent;
using TimerPhase = TimerSnapshot::Phase;

QString timerText(std::string_view english) {
    return NimbrelLocalization::text(english);
}

QLabel* timerLabel(QWidget* parent, const QString& text, const QFont& font, const RGBAColor& color) {
    QLabel* const label = plainLabel(font, color, parent);
    label->setText(text);
    return label;
}

// A symbol beside text of `fontSize` points, centred in `width` (its own side when 0).
QLabel* timerSymbol(QWidget* parent, const AppearanceModel& appearance, const RGBAColor& color, int width = 0,
                    const QString& name = QStringLiteral("timer"), double fontSize = 14) {
    const double side = SymbolImage::side(appearance.scaledFontSize(fontSize));
    const double ratio = parent->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(SymbolImage::image(name, side, ratio, toQColor(color)));
    pixmap.setDevicePixelRatio(ratio);
    auto* const label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    if (width > 0) label->setFixedWidth(width);
    // The symbol is not read out.
    label->setAccessibleName({});
    return label;
}

// The contents that have a narrow arrangement beside the wide one.
bool hasNarrowArrangement(SectionContent content) {
    return content == SectionContent::quickTimers || content == SectionContent::live || content == SectionContent::off;
}

template <typename Layout>
Layout* spacedLayout(QWidget* owner, double spacing) {
    auto* const layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(wholePoints(spacing));
    return layout;
}

}  // namespace

SystemTimerSection::SystemTimerSection(Environment environment, QWidget* parent)
    : QWidget(parent),
      environment_(std::move(environment)),
      customTimer_(environment_.dispatcher),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    auto* const separator = new QWidget(this);
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::Window, toQColor(DesignTokens::separator));
    separator->setPalette(palette);
    layout_->addWidget(separator);
    // The page gives the section its width; the arrangement that fits is chosen in it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    const auto onChange = [this](const auto&) { refresh(); };
    if (const TimerHub* hub = environment_.timerHub) {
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
    state_ = readState();
    refresh();
}

SystemTimerSectionState SystemTimerSection::readState() const {
    const TimerHub* hub = environment_.timerHub;
    const bool sourceEnabled = hub != nullptr && hub->isSourceEnabled().value();
    return {.featureOn = environment_.preferences != nullptr ? environment_.preferences->timerSourceEnabled().value()
                                                             : sourceEnabled,
            .sourceEnabled = sourceEnabled,
            .phase = hub != nullptr ? hub->snapshot().value().phase : TimerPhase::idle,
            .editorPresented = customTimer_.isPresented().value()};
}

bool SystemTimerSection::showsTimerPresets() const {
    return environment_.preferences == nullptr || environment_.preferences->systemPage().value().showsTimerPresets;
}

QString SystemTimerSection::currentClock() const {
    const TimerHub* hub = environment_.timerHub;
    const auto remaining = hub != nullptr ? hub->remaining().value() : std::nullopt;
    return remaining ? DurationFormatting::clock(*remaining) : QString();
}

QString SystemTimerSection::clockText() const {
    return clock_ != nullptr ? clock_->text() : QString();
}

void SystemTimerSection::refresh() {
    const SystemTimerSectionState state = readState();
    const bool presets = showsTimerPresets();
    if (state.editorPresented && (SectionPresentation::closesEditor(state_, state) || !presets)) {
        state_ = state;
        // Notifies again, and that refresh builds the section.
        customTimer_.cancel();
        return;
    }
    state_ = state;
    setVisible(SectionPresentation::isShown(presets, state.sourceEnabled, state.phase));
    const Shown wanted{.content = SectionPresentation::content(state),
                       .phase = state.phase,
                       .sizeScale = environment_.appearance.sizeScale().value(),
                       .compact = shown_.compact};
    if (!built_ || wanted != shown_) {
        rebuild(false);
        return;
    }
    if (clock_ != nullptr) clock_->setText(currentClock());
}

void SystemTimerSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (body_ == nullptr || !hasNarrowArrangement(shown_.content)) return;
    const bool fits = wideWidth_ <= width();
    if (shown_.compact == fits) rebuild(!fits);
}

void SystemTimerSection::rebuild(bool compact) {
    if (body_ != nullptr) {
        // The press that led here may still be running in one of its buttons.
        body_->hide();
        body_->deleteLater();
    }
    const double scale = environment_.appearance.sizeScale().value();
    layout_->setSpacing(wholePoints(12 * contentScale(scale)));
    shown_ = {.content = SectionPresentation::content(state_), .phase = state_.phase, .sizeScale = scale, .compact = compact};
    built_ = true;
    clock_ = nullptr;
    switch (shown_.content) {
    case SectionContent::collecting:
        body_ = collectingRow();
        break;
    case SectionContent::editor:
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
    }
    body_->setMinimumHeight(wholePoints(28 * contentScale(scale)));
    layout_->addWidget(body_);
    body_->show();
    if (compact || !hasNarrowArrangement(shown_.content)) return;
    wideWidth_ = body_->sizeHint().width();
    if (width() > 0 && wideWidth_ > width()) rebuild(true);
}

QWidget* SystemTimerSection::collectingRow() {
    const AppearanceModel& appearance = environment_.appearance;
    auto* const row = new QWidget(this);
    auto* const layout = spacedLayout<QHBoxLayout>(row, 8 * contentScale(appearance.sizeScale().value()));
    layout->addStretch(1);
    // The hourglass stands for the waiting, as on the Sources page.
    layout->addWidget(timerSymbol(row, appearance, DesignTokens::textSecondary, 0, QStringLiteral("hourglass"), 11));
    layout->addWidget(timerLabel(row, timerText("Collecting…"), scaledFont(appearance, 11, QFont::Medium),
                                 DesignTokens::textSecondary));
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
        auto* const preset = new SystemCompactTimerPresetButton(environment_.appearance, environment_.frames, minutes,
                                                                actions);
        connect(preset, &QAbstractButton::clicked, this, [this, minutes] { startTimerPreset(minutes); });
        layout->addWidget(preset);
    }
    layout->addWidget(iconButton(actions, "slider.horizontal.3", "Custom timer", [this] { customTimer_.present(); }));
    actions->setMinimumWidth(wholePoints(4 * SystemCompactTimerPresetButton::floorSide(scale) + 3 * spacing));
    return actions;
}

QWidget* SystemTimerSection::liveRow(bool compact) {
    const AppearanceModel& appearance = environment_.appearance;
    const double c = contentScale(appearance.sizeScale().value());
    auto* const row = new QWidget(this);
    clock_ = timerLabel(row, currentClock(), scaledFont(appearance, 20, QFont::DemiBold, FontDesign::rounded),
                        DesignTokens::tintTimer);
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
    layout->addWidget(timerSymbol(row, appearance, DesignTokens::tintTimer, wholePoints(22 * c)));
    auto* const titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(clock_);
    titles->addWidget(timerLabel(row, timerText(SectionPresentation::liveCaption(state_.phase)),
                                 scaledFont(appearance, 10.5, QFont::Medium), DesignTokens::textSecondary));
    layout->addLayout(titles);
    layout->addSpacing(8);
    layout->addWidget(liveActions(row, state_.phase));
    layout->addStretch(1);
    return row;
}

QWidget* SystemTimerSection::offRow(bool compact) {
    const AppearanceModel& appearance = environment_.appearance;
    const double c = contentScale(appearance.sizeScale().value());
    auto* const row = new QWidget(this);
    auto* const openSources =
        new IslandPillButton(appearance, environment_.frames, timerText("Open Sources"), std::nullopt, false, false, row);
    connect(openSources, &QAbstractButton::clicked, this, [this] { environment_.dispatcher.openSourcesSettings(); });
    QLabel* const title =
        timerLabel(row, timerText("Timer"), scaledFont(appearance, 12.5, QFont::DemiBold), DesignTokens::textPrimary);
    if (compact) {
        auto* const column = spacedLayout<QVBoxLayout>(row, 7 * c);
        auto* const top = new QHBoxLayout;
        top->setSpacing(wholePoints(8 * c));
        top->addWidget(timerSymbol(row, appearance, DesignTokens::textSecondary));
        top->addWidget(title);
        top->addStretch(1);
        column->addLayout(top);
        column->addWidget(openSources, 0, Qt::AlignLeading);
        return row;
    }
    auto* const layout = spacedLayout<QHBoxLayout>(row, 9 * c);
    layout->addWidget(timerSymbol(row, appearance, DesignTokens::textSecondary, wholePoints(22 * c)));
    auto* const titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(title);
    titles->addWidget(
        timerLabel(row, timerText("Off"), scaledFont(appearance, 10, QFont::Medium), DesignTokens::textTertiary));
    layout->addLayout(titles);
    layout->addSpacing(6);
    layout->addWidget(openSources);
    layout->addStretch(1);
    return row;
}

QWidget* SystemTimerSection::liveActions(QWidget* parent, TimerPhase phase) {
    auto* const actions = new QWidget(parent);
    auto* const layout = spacedLayout<QHBoxLayout>(actions, 9 * contentScale(environment_.appearance.sizeScale().value()));
    for (const SystemTimerLiveAction& live : SectionPresentation::liveActions(phase)) {
        layout->addWidget(iconButton(actions, live.symbol, live.label, [this, action = live.action] {
            if (action) environment_.dispatcher.perform(*action);
        }));
    }
    return actions;
}

QWidget* SystemTimerSection::iconButton(QWidget* parent, std::string_view symbol, std::string_view label,
                                        std::function<void()> action) {
    const AppearanceModel& appearance = environment_.appearance;
    auto* const button = new IslandIconButton(appearance, environment_.frames,
                                              QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size())),
                                              timerText(label), false, parent);
    button->setMetrics(SystemCompactTimerPresetButton::floorSide(appearance.sizeScale().value()),
                       appearance.scaledFontSize(13));
    button->setToolTip(timerText(label));
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    return button;
}

void SystemTimerSection::startTimerPreset(int minutes) {
    if (environment_.preferences != nullptr && !environment_.preferences->timerSourceEnabled().value()) {
        environment_.dispatcher.openSourcesSettings();
        return;
    }
    // The dispatcher starts it only while timer actions are available.
    environment_.dispatcher.perform(SectionPresentation::presetStart(minutes));
}

}  // namespace nimbrel
