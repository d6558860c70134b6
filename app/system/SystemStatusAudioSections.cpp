// The System page's audio group: the headset block (or its notice), the output picker and the volume row.
#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandIconButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/shell/ActionDispatcher.h"
#include "app/system/SystemAudioOutputPicker.h"
#include "app/system/SystemAudioPresentation.h"
#include "app/system/SystemControlErrorNotice.h"
#include "app/system/SystemControlService.h"
#include "app/system/SystemListeningDeviceHero.h"
#include "app/system/SystemPageLabels.h"
#include "app/system/SystemPageMetrics.h"
#include "app/system/SystemProgressIndicator.h"
#include "app/system/SystemSourceNotice.h"
#include "app/system/SystemStatusTexts.h"
#include "app/system/SystemStatusView.h"
#include "app/system/SystemVolumeSlider.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

// The mute toggle and the level changes carry the same id and differ by kind alone.
HUDActionDescriptor volumeAction(HUDActionKind kind) {
    return {.id = "system.volume", .kind = std::move(kind)};
}

// A snapshot without a value counts as not muted, so no unmute is sent on a guess.
bool isMuted(const SystemStatusHub::VolumeSnapshot& volume) {
    return volume.value && volume.value->isMuted;
}

}  // namespace

// Creates both faces of the headset section, owned by the view; showBluetooth later shows at most
// one of them.
void SystemStatusView::buildHeadset() {
    hero_ = new SystemListeningDeviceHero({.appearance = appearance_, .preferences = preferences_, .frames = &frames_},
                                          this);
    bluetoothNotice_ = new SystemSourceNotice({appearance_, frames_, continuousClock_}, text("Bluetooth audio"),
                                              QStringLiteral("headphones"), text("No audio device connected"), this);
}

void SystemStatusView::showBluetooth() {
    const SystemStatusHub::BluetoothSnapshot& bluetooth = hub_.bluetooth().value();
    // All three tests matter: a value kept in a phase other than ready is not shown as a device,
    // and the list must be non-empty before front() is read below.
    const bool hasDevice = bluetooth.phase == SystemSourcePhase::ready && bluetooth.value && !bluetooth.value->empty();
    const bool showsHeadset = sections().showsHeadphones;
    // With the section switched off both widgets hide, yet the branches below still fill the one
    // that fits the state, so its content is current when the section returns.
    hero_->setVisible(showsHeadset && hasDevice);
    bluetoothNotice_->setVisible(showsHeadset && !hasDevice);
    if (hasDevice) {
        // The first device is shown and the others go in as a count: three devices give the first
        // and 2.
        hero_->present(bluetooth.value->front(), static_cast<int>(bluetooth.value->size()) - 1);
    } else if (const auto paused = pausedLabel(SystemPageRow::headset)) {
        bluetoothNotice_->presentPaused(*paused);
    } else {
        // Running without a device to show reads as empty.
        const SystemSourcePhase shown = bluetooth.phase == SystemSourcePhase::ready ? SystemSourcePhase::empty
                                                                                    : bluetooth.phase;
        // The route comes from the source's own phase, not from the one shown. Ready and empty
        // lead to the same place, so the replacement above does not change where a click goes.
        bluetoothNotice_->present(shown, routeAction(SystemPageRules::bluetoothNoticeRoute(bluetooth.phase)));
    }
}

// Stacks picker, volume row and error notice in one column. The widgets kept in members are filled
// later by showAudioOutput and showVolume, so these must not run before this has built them.
QWidget* SystemStatusView::volumeSection() {
    auto* const section = new QWidget(this);
    auto* const layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(7 * scale()));
    layout->addWidget(audioOutputMenu());
    layout->addWidget(volumeRow());
    audioError_ = controlError([this] { retryAudioOutput(); });
    layout->addWidget(audioError_);
    return section;
}

QWidget* SystemStatusView::audioOutputMenu() {
    const double c = scale();
    auto* const row = new QWidget(this);
    auto* const layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(5 * c));
    picker_ = new SystemAudioOutputPicker([this](const std::string& id) { selectOutput(id); }, row);
    // The scaled font never falls under 10 points.
    const QFont font = scaledFont(appearance_, 12, QFont::DemiBold);
    picker_->setFont(font);
    picker_->setMinimumHeight(static_cast<int>(SystemPageMetrics::touchFloor(c)));
    const int icon = static_cast<int>(SymbolImage::side(appearance_.scaledFontSize(12)));
    picker_->setIconSize(QSize(icon, icon));
    outputBusy_ = new SystemProgressIndicator(frames_, continuousClock_, SystemProgressIndicator::miniSide * c, row);
    // The cell stretches, but left alignment keeps the picker at its own width instead of filling
    // the room.
    layout->addWidget(picker_, 1, Qt::AlignLeft);
    layout->addWidget(outputBusy_);
    layout->addStretch(0);
    return row;
}

void SystemStatusView::showAudioOutput() {
    const SystemAudioControlState audio = audioControls();
    const auto name = SystemStatusTexts::selectedOutputName(audio);
    // A selected output's name wins, even in safe mode; then comes the paused label, and last the
    // text for having no selection.
    const QString title =
        name ? QString::fromStdString(*name)
             : pausedLabel(SystemPageRow::outputPicker).value_or(text(SystemStatusTexts::noSelectionLabel(audio)));
    const bool busy = audio.operation == SystemControlOperation::pending() ||
                      audio.phase == SystemControlPhase::loading();
    // While an output is asked for or the outputs are read, the picker is disabled and the spinner beside it
    // turns: the spinner holds the keyboard focus the picker had, which would otherwise go on to the mute
    // button, and hands it back when the picker can be used again.
    QWidget* const focused = QApplication::focusWidget();
    // Read before anything below changes: Qt takes the focus from a widget that is disabled or
    // hidden, so afterwards it could not be told whether this row had it.
    const bool rowHadFocus = focused == picker_ || focused == outputBusy_;
    if (busy) {
        // Shown first so that it can take the focus at once, and focused before present() may
        // disable the picker.
        outputBusy_->setVisible(true);
        if (rowHadFocus) outputBusy_->setFocus(Qt::OtherFocusReason);
    }
    picker_->present(audio, title);
    // The focus goes back before the spinner is hidden below; hiding it while focused would send
    // the focus on to another widget. A picker that is still disabled is left alone.
    if (rowHadFocus && picker_->isEnabled()) picker_->setFocus(Qt::OtherFocusReason);
    picker_->setIcon(QIcon(SystemPageLabels::symbol(appearance_, SystemAudioPresentation::outputSymbol(title), 12,
                                                    DesignTokens::textPrimary, *this)));
    outputBusy_->setVisible(busy);
    showFailures();
}

void SystemStatusView::selectOutput(const std::string& id) {
    // Kept even when there is no service and the request itself goes nowhere.
    lastRequestedOutputID_ = id;
    if (service_ != nullptr) service_->selectOutput(id);
}

// Builds every widget of the row at once; showVolume then chooses among slider with level, the
// unavailable text and the state text. The last two stretch like the slider, so whichever is shown
// fills the row.
QWidget* SystemStatusView::volumeRow() {
    const double c = scale();
    auto* const row = new QWidget(this);
    auto* const layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(8 * c));
    muteButton_ = systemIconButton(QStringLiteral("speaker.wave.2.fill"), text("Mute"),
                                   [this] { dispatcher_.perform(volumeAction(HUDActionKind::volumeToggleMute())); });
    slider_ = new SystemVolumeSlider({.value =
                                          [this](double fraction) {
                                              // During a drag the fraction is held so that
                                              // showVolume draws the knob under the pointer
                                              // instead of a late report. Outside a drag none is
                                              // held and the slider follows the reported level.
                                              volumeSliderFraction_ = volumeSliderIsEditing_ ? std::optional(fraction)
                                                                                             : std::nullopt;
                                              changeVolumeFromSlider(fraction);
                                          },
                                      .editing =
                                          [this](bool editing) {
                                              // The end of a drag sends the last fraction once
                                              // more, so that the final position is what was asked
                                              // for last. This has to happen before the fraction
                                              // is cleared.
                                              if (!editing && volumeSliderFraction_)
                                                  changeVolumeFromSlider(*volumeSliderFraction_);
                                              volumeSliderIsEditing_ = editing;
                                              if (!editing) volumeSliderFraction_.reset();
                                              // Redraws from the reported state, now that no held
                                              // fraction overrides it.
                                              showVolume();
                                          },
                                      .step = [this](int stepCount) { stepVolume(stepCount); }},
                                     row);
    slider_->setMinimumHeight(static_cast<int>(SystemPageMetrics::touchFloor(c)));
    // Assistive technologies read the level as the page shows it and step it as the arrow keys do.
    AccessibleActions::set(*slider_, QAccessible::Slider,
                           {{QAccessibleActionInterface::increaseAction(), [this] { stepVolume(1); }},
                            {QAccessibleActionInterface::decreaseAction(), [this] { stepVolume(-1); }}},
                           [this] { return levelText_->text(); });
    slider_->setAccessibleName(text("Volume"));
    slider_->setToolTip(text("Use Left and Right Arrow keys to adjust volume."));
    levelText_ = SystemPageLabels::text(appearance_, 10, QFont::Medium, DesignTokens::textSecondary, row);
    levelUnavailable_ = SystemPageLabels::text(appearance_, 10.5, QFont::Normal, DesignTokens::textSecondary, row);
    levelUnavailable_->setText(text("Level unavailable"));
    volumeStateText_ = SystemPageLabels::text(appearance_, 10.5, QFont::Normal, DesignTokens::textTertiary, row);
    // The level's text keeps the room of its widest, full or muted, so that the slider beside it, and the
    // focus ring round the slider, keep one width whatever the level.
    const QFontMetrics metrics(levelText_->font());
    int widestLevel = 0;
    for (const bool muted : {false, true}) {
        const QString label = SystemAudioPresentation::volumeLabel(VolumeContent{.level = 1.0, .isMuted = muted});
        widestLevel = std::max(widestLevel, metrics.horizontalAdvance(label));
    }
    levelText_->setMinimumWidth(widestLevel);
    levelText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(muteButton_);
    layout->addWidget(slider_, 1);
    layout->addWidget(levelText_);
    layout->addWidget(levelUnavailable_, 1);
    layout->addWidget(volumeStateText_, 1);
    return row;
}

void SystemStatusView::stepVolume(int stepCount) {
    // Steps from the reported level, not from what the slider shows: muted at 0.6 the slider
    // stands at 0, yet a step starts from 0.6. Without a known level nothing is sent.
    if (shownVolume_.value && shownVolume_.value->level) adjustVolume(*shownVolume_.value->level, stepCount);
}

void SystemStatusView::showVolume() {
    const SystemStatusHub::VolumeSnapshot& volume = shownVolume_;
    // Splits the row into three states: not ready shows a text alone, ready without a level shows
    // the mute button and the unavailable text, and ready with a level shows button, slider and
    // level.
    const bool ready = volume.phase == SystemSourcePhase::ready && volume.value;
    const bool hasLevel = ready && volume.value->level;
    muteButton_->setVisible(ready);
    slider_->setVisible(hasLevel);
    levelText_->setVisible(hasLevel);
    levelUnavailable_->setVisible(ready && !hasLevel);
    volumeStateText_->setVisible(!ready);
    if (!ready) {
        volumeStateText_->setText(pausedLabel(SystemPageRow::volume)
                                      .value_or(volume.phase == SystemSourcePhase::unavailable
                                                    ? text("No audio outputs")
                                                    : SystemAudioPresentation::phaseLabel(volume.phase)));
        // Returning here guards the dereference below, since a snapshot that is not ready may have
        // no value.
        return;
    }
    const VolumeContent& content = *volume.value;
    muteButton_->setSymbol(SystemAudioPresentation::volumeSymbol(content), text(content.isMuted ? "Unmute" : "Mute"));
    muteButton_->setToolTip(muteButton_->accessibleName());
    // The mute button is already up to date at this point, because muting works for an output that
    // has no level to show.
    if (!hasLevel) return;
    const QString label = SystemAudioPresentation::volumeLabel(content);
    // A held drag fraction comes first, then 0 while muted, then the level: muted at 0.6 without a
    // drag draws 0. The label beside it is made from the reported content even during a drag.
    slider_->showFraction(volumeSliderFraction_.value_or(content.isMuted ? 0 : *content.level));
    slider_->setAccessibleDescription(label);
    levelText_->setText(label);
}

// Compares the earlier snapshot with shownVolume_, so it has to be called after shownVolume_ has
// taken the new one.
void SystemStatusView::volumeChanged(const SystemStatusHub::VolumeSnapshot& previous) {
    const std::optional<bool> wasMuted = previous.value ? std::optional(previous.value->isMuted) : std::nullopt;
    const std::optional<bool> muted = shownVolume_.value ? std::optional(shownVolume_.value->isMuted) : std::nullopt;
    // Once the mute is reported gone, or the state becomes unknown, the next mute may be lifted
    // again by unmuteOnce. A change to muted leaves the flag as it is.
    if (muted != wasMuted && muted != true) volumeDragUnmuted_ = false;
    // Leaving the ready phase hides the slider, so a drag under way is dropped; its fraction would
    // otherwise override the level when the source comes back.
    if (shownVolume_.phase != previous.phase && shownVolume_.phase != SystemSourcePhase::ready) {
        volumeSliderFraction_.reset();
        volumeSliderIsEditing_ = false;
        volumeDragUnmuted_ = false;
    }
}

// The action is a toggle, so sending it twice would mute again. A drag that gives 0.3, 0.35 and
// 0.4 before the first report arrives therefore sends one toggle and three levels.
void SystemStatusView::unmuteOnce() {
    if (!isMuted(hub_.volume().value()) || volumeDragUnmuted_) return;
    // Set before the action runs: if the report came back during the call, volumeChanged would
    // clear the flag, and setting it afterwards would leave it stuck.
    volumeDragUnmuted_ = true;
    dispatcher_.perform(volumeAction(HUDActionKind::volumeToggleMute()));
}

void SystemStatusView::changeVolumeFromSlider(double fraction) {
    // The unmute goes out ahead of the level, so moving the slider of a muted output makes it
    // audible at the chosen level.
    unmuteOnce();
    dispatcher_.perform(volumeAction(HUDActionKind::volumeSet(fraction)));
}

// Takes the level to start from as an argument and shares unmuteOnce with the slider, so arrow
// keys and assistive steps during a pending unmute send no second toggle.
void SystemStatusView::adjustVolume(double base, int stepCount) {
    unmuteOnce();
    dispatcher_.perform(
        volumeAction(HUDActionKind::volumeSet(SystemAudioPresentation::adjustedVolume(base, stepCount))));
}

}  // namespace nimbrel
