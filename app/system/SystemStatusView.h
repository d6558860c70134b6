#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/sources/SystemStatusHub.h"
#include "app/system/SystemPageRules.h"
#include "app/system/SystemSafeModePresentation.h"
#include "app/system/SystemTimerSection.h"
#include "core/concurrency/Subscription.h"
#include "core/system/SystemControlPolicy.h"
#include "core/system/SystemControlState.h"

class QLabel;
class QVBoxLayout;

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class HUDPreferencesModel;
class IslandIconButton;
class SystemAudioOutputPicker;
class SystemControlErrorNotice;
class SystemControlService;
class SystemListeningDeviceHero;
class SystemMetric;
class SystemPowerSwitch;
class SystemProgressIndicator;
class SystemSourceNotice;
class SystemVolumeSlider;
class TimeSource;
class TimerHub;
class YieldingColumnLayout;

// The System page of the expanded island, top to bottom: in safe mode a notice that says so; the headset
// block and the audio output and volume rows; the Wi-Fi row and the Power and Focus tiles; the timers. It
// reads the system status and the controls' states and changes them only through the service and the
// dispatcher: the output and Wi-Fi power through the service, volume and mute as actions of the
// dispatcher. It asks for fresh control states each time it comes on screen. Its lengths follow the size
// scale (kept in 0.8...1.6).
class SystemStatusView final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        const AppearanceModel& appearance;
        FrameClock& frames;
        const TimeSource& continuousClock;
        ActionDispatcher& dispatcher;
        // Absent: every status field reads as off.
        const SystemStatusHub* hub = nullptr;
        // Absent: both controls read as inactive and nothing can be changed.
        SystemControlService* systemControls = nullptr;
        // Absent: every optional section shows.
        const HUDPreferencesModel* preferences = nullptr;
        // Absent: the timer source reads as off and the countdown as idle.
        const TimerHub* timerHub = nullptr;
        // The custom timer's editor in the timers section; absent: the presets offer no custom timer.
        SystemTimerSection::DurationEditorFactory makeDurationEditor{};
        // The run is in safe mode: no content source and no system control runs in it, and the rows that
        // read them say they are paused.
        bool safeMode = false;
    };

    explicit SystemStatusView(const Environment& environment, QWidget* parent = nullptr);
    ~SystemStatusView() override;

    SystemPageSections sections() const;
    // The height the page can give before it scrolls: the gaps between the page's groups and between the
    // headset and the volume yield, down to a third or a half of their height, and then the headset puts
    // its further devices beside its battery, to keep within it.
    void setRoom(int height);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The frame.
    void buildFrame();
    void observe();
    void showSections();
    SystemAudioControlState audioControls() const;
    SystemWiFiControlState wifiControls() const;
    // The timer source is switched on: in the preferences, or without them as the timer hub says.
    bool timerSourceEnabled() const;

    // The audio group.
    // The headset and the Bluetooth source's notice in its place.
    void buildHeadset();
    QWidget* volumeSection();
    QWidget* audioOutputMenu();
    QWidget* volumeRow();
    void showBluetooth();
    void showAudioOutput();
    void showVolume();
    // Steps the shown level by whole steps, as the arrow keys do; nothing without a level.
    void stepVolume(int stepCount);
    void volumeChanged(const SystemStatusHub::VolumeSnapshot& previous);
    void changeVolumeFromSlider(double fraction);
    void adjustVolume(double base, int stepCount);
    void unmuteOnce();
    void selectOutput(const std::string& id);

    // The Wi-Fi and status group.
    QWidget* wifiSection();
    QWidget* systemStatusGroup();
    void showWiFi();
    void showNetworkAvailability();
    void showStatusMetrics();
    void requestWiFiPower(bool on);

    // Shared by the sections.
    std::function<void()> routeAction(std::optional<SystemControlRoute> route);
    IslandIconButton* systemIconButton(const QString& symbol, const QString& label, std::function<void()> action);
    SystemControlErrorNotice* controlError(std::function<void()> retry);
    // The two controls' failure notices, one for both when they would say and do the same.
    void showFailures();
    SystemTimerSection* timerSectionView(SystemTimerSection::DurationEditorFactory makeDurationEditor);
    // The row's word in place of a reading in safe mode; none otherwise.
    std::optional<QString> pausedLabel(SystemPageRow row) const;
    void retryAudioOutput();
    void retryWiFiPower();
    void retry(SystemControlRetry retry, const std::function<void()>& resendLastWrite);
    double scale() const;

    const AppearanceModel& appearance_;
    FrameClock& frames_;
    const TimeSource& continuousClock_;
    ActionDispatcher& dispatcher_;
    // Stands in for an absent hub: every field off.
    std::unique_ptr<SystemStatusHub> offHub_;
    const SystemStatusHub& hub_;
    SystemControlService* service_;
    const HUDPreferencesModel* preferences_;
    const TimerHub* timerHub_;
    const bool safeMode_;

    // View-local state.
    bool volumeDragUnmuted_ = false;
    std::optional<double> volumeSliderFraction_;
    bool volumeSliderIsEditing_ = false;
    std::optional<std::string> lastRequestedOutputID_;
    std::optional<bool> lastRequestedWiFiPower_;
    SystemStatusHub::VolumeSnapshot shownVolume_;

    // The audio group.
    SystemListeningDeviceHero* hero_ = nullptr;
    SystemSourceNotice* bluetoothNotice_ = nullptr;
    SystemAudioOutputPicker* picker_ = nullptr;
    SystemProgressIndicator* outputBusy_ = nullptr;
    IslandIconButton* muteButton_ = nullptr;
    SystemVolumeSlider* slider_ = nullptr;
    QLabel* levelText_ = nullptr;
    QLabel* levelUnavailable_ = nullptr;
    QLabel* volumeStateText_ = nullptr;
    SystemControlErrorNotice* audioError_ = nullptr;

    // The Wi-Fi and status group.
    QLabel* wifiGlyph_ = nullptr;
    QLabel* wifiStateCaption_ = nullptr;
    QLabel* networkGlyph_ = nullptr;
    QLabel* networkText_ = nullptr;
    QWidget* networkLine_ = nullptr;
    SystemProgressIndicator* wifiBusy_ = nullptr;
    IslandIconButton* wifiPowerButton_ = nullptr;
    SystemPowerSwitch* wifiSwitch_ = nullptr;
    QLabel* administratorHint_ = nullptr;
    SystemControlErrorNotice* wifiError_ = nullptr;
    QWidget* statusGroup_ = nullptr;
    SystemMetric* powerMetric_ = nullptr;
    SystemMetric* focusMetric_ = nullptr;

    // The timers: a separator, then the timer section in `timerSection_`, both shown while the page
    // shows timers.
    QWidget* timerSeparator_ = nullptr;
    QVBoxLayout* timerSection_ = nullptr;
    SystemTimerSection* timers_ = nullptr;

    // The column of the groups above, its gaps yielding to the page's room.
    YieldingColumnLayout* page_ = nullptr;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
