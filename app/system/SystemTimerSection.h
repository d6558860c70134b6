#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "app/system/CustomTimerModel.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"
#include "core/system/SystemTimerSectionPresentation.h"

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace nimbrel {

class RollingTextLabel;

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class HUDPreferencesModel;
class TimeSource;
class TimerHub;

// The System page's timers section: the quick presets and the custom duration editor while no timer
// runs, the clock with Pause or Resume, "Add one minute" and Cancel while one runs or is paused, the
// way to the Sources settings' Timer switch while the timer is off, and the timer as paused in safe
// mode. It reads the timer hub and the preferences and acts only through the dispatcher. An opened
// editor asks the page that holds it to scroll it into view. Main thread only.
class SystemTimerSection : public QWidget {
    Q_OBJECT
public:
    // The custom duration editor over the section's minutes, with its start and cancel actions.
    using DurationEditorFactory = std::function<QWidget*(ObservableValue<int>& minutes, std::function<void()> start,
                                                         std::function<void()> cancel, QWidget* parent)>;

    // The page's round icon button: its symbol, its label (read out and shown as a tooltip), its action.
    using IconButtonFactory =
        std::function<QAbstractButton*(const QString& symbol, const QString& label, std::function<void()> action)>;

    struct Environment {
        const AppearanceModel& appearance;
        FrameClock& frames;
        // Turns the spinner while the timer source is starting.
        const TimeSource& continuousClock;
        ActionDispatcher& dispatcher;
        // Absent, the timer reads as idle with its source off.
        const TimerHub* timerHub = nullptr;
        // Absent, the timer counts as switched on while its source is, and the presets as shown.
        const HUDPreferencesModel* preferences = nullptr;
        // Absent: the presets offer no custom timer.
        DurationEditorFactory makeDurationEditor;
        IconButtonFactory makeIconButton;
        // The run is in safe mode: the timer source never starts.
        bool safeMode = false;
    };

    explicit SystemTimerSection(Environment environment, QWidget* parent = nullptr);

    SystemTimerSectionContent content() const { return shown_.content; }
    // Whether the narrow arrangement is shown: the live clock above its buttons, the presets without
    // the timer symbol.
    bool isCompact() const { return shown_.compact; }
    // The clock of a live timer; empty otherwise.
    QString clockText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shown {
        SystemTimerSectionContent content = SystemTimerSectionContent::off;
        TimerSnapshot::Phase phase = TimerSnapshot::Phase::idle;
        double sizeScale = 1;
        bool compact = false;

        bool operator==(const Shown&) const = default;
    };

    SystemTimerSectionState readState() const;
    bool showsTimerPresets() const;
    // Reads the hub and the settings again, closes the editor when the rules say so, and rebuilds the
    // content when what it shows changed (the clock alone is only set).
    void refresh();
    void rebuild(bool compact);
    QString currentClock() const;

    QWidget* collectingRow();
    QWidget* quickTimerRow(bool compact);
    QWidget* quickTimerActions(QWidget* parent);
    QWidget* liveRow(bool compact);
    QWidget* offRow(bool compact);
    // The timer's symbol beside its title over `caption`, then `trailing` when there is one.
    QWidget* restingRow(std::string_view caption, QWidget* trailing);
    // The Pause or Resume, "Add one minute" and Cancel buttons, acting for `phase`.
    QWidget* liveActions(QWidget* parent, TimerSnapshot::Phase phase);
    QAbstractButton* iconButton(std::string_view symbol, std::string_view label, std::function<void()> action);
    void startTimerPreset(int minutes);
    // Opens the settings at the Sources page's Timer switch, scrolled to it and focused.
    void openTimerSwitch();

    Environment environment_;
    CustomTimerModel customTimer_;
    SystemTimerSectionState state_;
    Shown shown_;
    bool built_ = false;
    // The width the wide arrangement asks for, measured when it was last built.
    int wideWidth_ = 0;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    RollingTextLabel* clock_ = nullptr;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
