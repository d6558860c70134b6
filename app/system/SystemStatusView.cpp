/*
 * Assembles the System page and keeps it in step with its sources. The constructor builds the
 * widgets, subscribes to the hub, the control service, the preferences and the timers, then fills
 * every group once; after that, each observer calls the show method of the part it concerns. Those
 * methods read the current state afresh, except for volume, whose last snapshot is kept in
 * shownVolume_. Changes requested by the user go out through the service or the dispatcher. The
 * last requested output and Wi-Fi power are remembered so that a failed write can be sent again.
 */
#include "app/system/SystemStatusView.h"

#include <QFrame>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandIconButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/YieldingColumnLayout.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/TimerHub.h"
#include "app/system/SystemControlErrorNotice.h"
#include "app/system/SystemControlService.h"
#include "app/system/SystemListeningDeviceHero.h"
#include "app/system/SystemPageMetrics.h"
#include "app/system/SystemSafeModeNotice.h"
#include "app/system/SystemSourceNotice.h"
#include "core/settings/SourceSettings.h"
#include "core/system/SystemControlPolicy.h"

namespace nimbrel {

namespace {

// A hairline across the page.
QFrame* separator(QWidget* parent) {
    auto* const line = new QFrame(parent);
    line->setFixedHeight(1);
    // HexArgb keeps the alpha part of the colour, which a plain colour name would drop.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(toQColor(DesignTokens::separator).name(QColor::HexArgb)));
    return line;
}

// The layout is made without a parent, so the caller has to add it to another layout, which then
// takes it over. The spacing is cut to whole pixels: 12.5 becomes 12.
QVBoxLayout* column(double spacing) {
    auto* const layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(spacing));
    return layout;
}

}  // namespace

SystemStatusView::SystemStatusView(const Environment& environment, QWidget* parent)
    : QWidget(parent),
      appearance_(environment.appearance),
      frames_(environment.frames),
      continuousClock_(environment.continuousClock),
      dispatcher_(environment.dispatcher),
      offHub_(environment.hub == nullptr ? std::make_unique<SystemStatusHub>() : nullptr),
      hub_(environment.hub != nullptr ? *environment.hub : *offHub_),
      service_(environment.systemControls),
      preferences_(environment.preferences),
      timerHub_(environment.timerHub),
      safeMode_(environment.safeMode) {
    setAccessibleName(NimbrelLocalization::text("System"));
    buildFrame();
    timers_ = timerSectionView(environment.makeDurationEditor);
    timerSection_->addWidget(timers_);
    observe();
    showBluetooth();
    showAudioOutput();
    shownVolume_ = hub_.volume().value();
    showVolume();
    showWiFi();
    showNetworkAvailability();
    showStatusMetrics();
    showSections();
}

SystemStatusView::~SystemStatusView() = default;

double SystemStatusView::scale() const {
    return contentScale(appearance_.sizeScale().value());
}

// The order of the calls is the order on the page, top to bottom. Each length is multiplied by the
// size scale and cut to whole pixels.
void SystemStatusView::buildFrame() {
    const double c = scale();
    auto* const page = new YieldingColumnLayout(this);
    // The first number is the gap at rest, the second the least it may yield to: at scale 1.5, 18
    // and 6. The volume section below has its own pair, 12 and 6 at that scale.
    page->setGaps(static_cast<int>(12 * c), static_cast<int>(4 * c));
    page_ = page;

    if (safeMode_) page->addWidget(new SystemSafeModeNotice(appearance_, this));

    // The audio group: the headset, or the Bluetooth source's notice, above the volume, closer together
    // than the groups.
    buildHeadset();
    // hero_ and bluetoothNotice_ are null until buildHeadset() has run, so that call has to stay
    // ahead of these two lines.
    page->addWidget(hero_);
    page->addWidget(bluetoothNotice_);
    page->addWidget(volumeSection(), static_cast<int>(8 * c), static_cast<int>(4 * c));
    page->addWidget(separator(this));

    auto* const status = column(10 * c);
    status->addWidget(wifiSection());
    status->addWidget(systemStatusGroup());
    page->addLayout(status);

    timerSeparator_ = separator(this);
    page->addWidget(timerSeparator_);
    // Left empty here; the constructor adds the timer section once the frame stands.
    timerSection_ = column(0);
    page->addLayout(timerSection_);
}

void SystemStatusView::setRoom(int height) {
    page_->setRoom(height);
}

// Every callback captures this, so the subscriptions must not outlive the page. observations_ is
// the last member declared and is therefore destroyed first, while offHub_ still exists and before
// the QWidget base deletes the child widgets. The service, preferences and timer hub may each be
// absent and are skipped then.
void SystemStatusView::observe() {
    if (service_ != nullptr) {
        observations_.push_back(service_->audio().addObserver([this](const auto&) { showAudioOutput(); }));
        observations_.push_back(service_->wifi().addObserver([this](const auto&) { showWiFi(); }));
    }
    observations_.push_back(hub_.bluetooth().addObserver([this](const auto&) { showBluetooth(); }));
    observations_.push_back(hub_.volume().addObserver([this](const auto& volume) {
        // The old snapshot is copied before it is overwritten. volumeChanged() thus gets the
        // previous state as its argument and finds the new one in shownVolume_, and the redraw
        // comes last.
        const SystemStatusHub::VolumeSnapshot previous = shownVolume_;
        shownVolume_ = volume;
        volumeChanged(previous);
        showVolume();
    }));
    observations_.push_back(hub_.connectivity().addObserver([this](const auto&) { showNetworkAvailability(); }));
    // Power and focus share one method, so a change in either one refreshes both tiles.
    observations_.push_back(hub_.power().addObserver([this](const auto&) { showStatusMetrics(); }));
    observations_.push_back(hub_.focus().addObserver([this](const auto&) { showStatusMetrics(); }));
    if (preferences_ != nullptr) {
        observations_.push_back(preferences_->systemPage().addObserver([this](const auto&) { showSections(); }));
        observations_.push_back(preferences_->timerSourceEnabled().addObserver([this](bool) { showSections(); }));
    }
    if (timerHub_ != nullptr) {
        observations_.push_back(timerHub_->snapshot().addObserver([this](const auto&) { showSections(); }));
        observations_.push_back(timerHub_->isSourceEnabled().addObserver([this](bool) { showSections(); }));
    }
}

bool SystemStatusView::timerSourceEnabled() const {
    // The preferences win whenever they are present: switched off there but on in the hub gives
    // false. With neither, the source counts as off.
    if (preferences_ != nullptr) return preferences_->timerSourceEnabled().value();
    return timerHub_ != nullptr && timerHub_->isSourceEnabled().value();
}

// Collects the three inputs of the section rules. Absent preferences stay an empty optional
// instead of becoming default settings, so the rules can tell the two apart.
SystemPageSections SystemStatusView::sections() const {
    std::optional<SystemPageSettings> settings;
    if (preferences_ != nullptr) settings = preferences_->systemPage().value();
    const auto phase = timerHub_ != nullptr ? timerHub_->snapshot().value().phase : TimerSnapshot::Phase::idle;
    return SystemPageRules::sections(settings, timerSourceEnabled(), phase);
}

// Runs on changes of the page settings, the timer source and the countdown. The separator follows
// the same flag as the timers, so no hairline is left over when they are hidden.
void SystemStatusView::showSections() {
    const SystemPageSections shown = sections();
    showBluetooth();
    statusGroup_->setVisible(shown.showsStatus);
    timerSeparator_->setVisible(shown.showsTimer);
    timers_->setVisible(shown.showsTimer);
}

SystemAudioControlState SystemStatusView::audioControls() const {
    // Without a service, a default-constructed state stands in, so callers need no null check of
    // their own.
    return service_ != nullptr ? service_->audio().value() : SystemAudioControlState{};
}

SystemWiFiControlState SystemStatusView::wifiControls() const {
    return service_ != nullptr ? service_->wifi().value() : SystemWiFiControlState{};
}

// The refresh is asked for on each show event, not in the constructor, because a page built
// earlier may have stale control states by the time it appears.
void SystemStatusView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    dispatcher_.refreshSystemControls();
}

// Returns an empty function when there is nowhere to go, so a caller can test the result before
// offering a button. Whether the system settings can be opened is asked when the action is made,
// not when it is clicked.
std::function<void()> SystemStatusView::routeAction(std::optional<SystemControlRoute> route) {
    if (!route) return {};
    switch (*route) {
    case SystemControlRoute::systemSettings:
        if (!dispatcher_.canOpenSystemSettings()) return {};
        return [this] { dispatcher_.openSystemSettings(); };
    case SystemControlRoute::bluetoothAudioSwitch:
        return [this] { dispatcher_.openSourceSwitch(&SourceSettings::bluetoothAudioEnabled); };
    }
    return {};
}

IslandIconButton* SystemStatusView::systemIconButton(const QString& symbol, const QString& label,
                                                     std::function<void()> action) {
    const double c = scale();
    auto* const button = new IslandIconButton(appearance_, frames_, symbol, label, false, this);
    button->setMetrics(SystemPageMetrics::touchFloor(c), appearance_.scaledFontSize(13));
    button->setToolTip(label);
    // Passing this as the context ties the connection to the page as well as to the button.
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    return button;
}

SystemTimerSection* SystemStatusView::timerSectionView(SystemTimerSection::DurationEditorFactory makeDurationEditor) {
    return new SystemTimerSection({.appearance = appearance_,
                                   .frames = frames_,
                                   .continuousClock = continuousClock_,
                                   .dispatcher = dispatcher_,
                                   .timerHub = timerHub_,
                                   .preferences = preferences_,
                                   .makeDurationEditor = std::move(makeDurationEditor),
                                   .makeIconButton = [this](const QString& symbol, const QString& label,
                                                            std::function<void()> action) -> QAbstractButton* {
                                       // The section gets its icon buttons from the page, so they
                                       // have the same touch size and font scaling as the page's
                                       // own.
                                       return systemIconButton(symbol, label, std::move(action));
                                   },
                                   .safeMode = safeMode_},
                                  this);
}

std::optional<QString> SystemStatusView::pausedLabel(SystemPageRow row) const {
    const auto paused = SystemSafeModePresentation::pausedLabel(row, safeMode_);
    // The presentation returns a text key, which is translated here; an empty result means that
    // the row shows its normal reading.
    return paused ? std::optional(NimbrelLocalization::text(*paused)) : std::nullopt;
}

// The settings action is fixed at this point: it stays empty for the notice's lifetime if the
// settings could not be opened when the page was built.
SystemControlErrorNotice* SystemStatusView::controlError(std::function<void()> retry) {
    return new SystemControlErrorNotice(
        appearance_, frames_,
        {.retry = std::move(retry), .openSettings = routeAction(SystemControlRoute::systemSettings)}, this);
}

// Both notices are decided in one call, since what one shows can depend on the other. A change in
// either control therefore has to update both, and both must have been built before the first
// call.
void SystemStatusView::showFailures() {
    const SystemAudioControlState audio = audioControls();
    const SystemWiFiControlState wifi = wifiControls();
    const SystemControlNotices shown = SystemControlPolicy::notices(
        {.phase = audio.phase, .operation = audio.operation, .hasLastWrite = lastRequestedOutputID_.has_value()},
        {.phase = wifi.phase, .operation = wifi.operation, .hasLastWrite = lastRequestedWiFiPower_.has_value()});
    audioError_->present(shown.audio);
    wifiError_->present(shown.wifi);
}

// The state is read again when retry is pressed, so the step chosen fits the present phase and
// operation, not those at the time of the failure. The dereference in the callback relies on a
// resend being chosen only when a last request exists.
void SystemStatusView::retryAudioOutput() {
    const SystemAudioControlState audio = audioControls();
    retry(SystemControlPolicy::retry(audio.phase, audio.operation, lastRequestedOutputID_.has_value()), [this] {
        if (service_ != nullptr) service_->selectOutput(*lastRequestedOutputID_);
    });
}

void SystemStatusView::retryWiFiPower() {
    const SystemWiFiControlState wifi = wifiControls();
    // has_value() is what counts here, not the stored bool: false is a genuine request to turn
    // Wi-Fi off and can be sent again like true.
    retry(SystemControlPolicy::retry(wifi.phase, wifi.operation, lastRequestedWiFiPower_.has_value()), [this] {
        if (service_ != nullptr) service_->setWiFiPower(*lastRequestedWiFiPower_);
    });
}

// Carries out the step chosen by the policy. The callback is run before this method returns and is
// not stored, so passing it by reference is enough.
void SystemStatusView::retry(SystemControlRetry retry, const std::function<void()>& resendLastWrite) {
    switch (retry) {
    case SystemControlRetry::openSettings:
        dispatcher_.openSystemSettings();
        return;
    case SystemControlRetry::resendLastWrite:
        resendLastWrite();
        return;
    case SystemControlRetry::refresh:
        dispatcher_.refreshSystemControls();
        return;
    }
}

}  // namespace nimbrel
