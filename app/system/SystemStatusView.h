#pragma once

#include <optional>
#include <string>

#include <QWidget>

#include "app/system/SystemTimerSection.h"
#include "core/concurrency/Subscription.h"
#include "core/system/SystemControlState.h"

class QLabel;
class QPushButton;

namespace nimbrel {

class ActionDispatcher;
class SystemAudioOutputPicker;
class SystemControlService;

// The System page: the audio output picker and the Wi-Fi power switch, each with its failure notice,
// then the timers section.
// It reads the controls' states from the service, changes them only through it, and asks for fresh
// states each time it comes on screen.
class SystemStatusView final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        ActionDispatcher& dispatcher;
        // Absent: both controls read as inactive and nothing can be changed.
        SystemControlService* systemControls = nullptr;
        // Absent, the page has no timers section.
        std::optional<SystemTimerSection::Environment> timers{};
    };

    explicit SystemStatusView(const Environment& environment, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showAudio(const SystemAudioControlState& state);
    void showWiFi(const SystemWiFiControlState& state);
    void retryAudio();
    void retryWiFi();
    void requestWiFiPower(bool on);

    ActionDispatcher& dispatcher_;
    SystemControlService* service_;
    std::optional<std::string> lastRequestedOutputID_;
    std::optional<bool> lastRequestedWiFiPower_;
    SystemAudioControlState audio_;
    SystemWiFiControlState wifi_;

    SystemAudioOutputPicker* picker_;
    QLabel* audioBusy_;
    QWidget* audioNotice_;
    QLabel* audioFailure_;
    QPushButton* audioRetry_;
    QLabel* wifiState_;
    QLabel* wifiBusy_;
    QPushButton* wifiSwitch_;
    QWidget* wifiNotice_;
    QLabel* wifiFailure_;
    QPushButton* wifiRetry_;
    Subscription audioChanges_;
    Subscription wifiChanges_;
};

}  // namespace nimbrel
