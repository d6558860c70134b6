#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "app/now/NowOverviewGathering.h"
#include "app/now/NowOverviewPresentation.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class Executor;
class FrameClock;
class HUDNavigationModel;
class MediaHub;
class PeriodicTickSource;
class TimeSource;
class WallClock;

// What the overview reads and acts through. Everything outlives the view; an absent hub reads as
// switched off, or empty.
struct NowOverviewEnvironment {
    const AppearanceModel& appearance;
    FrameClock& frames;
    HUDNavigationModel& navigation;
    ActionDispatcher& dispatcher;
    // The view decides again every 30 s on the continuous clock, with the wall clock's now.
    TimeSource& continuousClock;
    const WallClock& wallClock;
    Executor& mainExecutor;
    NowOverviewHubs hubs{};
};

// What the overview shows, decided at one moment.
struct NowOverviewContent {
    QString headerDate;
    NowCalendarSection calendar;
    std::vector<NowMusicLauncher> launchers;
    std::vector<NowDestinationLink> links;

    bool operator==(const NowOverviewContent&) const = default;
};

// The Now page when nothing plays: the dated header, the calendar's part (a card that explains, the
// loading row, or the event that leads with its Join button and a note naming the calendars whose events
// are missing, with its reason wrapped whole), the two players' launchers and the links to the other
// pages, one under the other and centred. It keeps no data of its own: it decides again when a
// hub it reads changes and every 30 s, and is built again only when what it shows changed (or the size
// scale or accent did). Its buttons change the navigation or call the dispatcher. Main thread only.
class NowOverviewView : public QWidget {
    Q_OBJECT
public:
    explicit NowOverviewView(const NowOverviewEnvironment& environment, QWidget* parent = nullptr);
    ~NowOverviewView() override;

    const NowOverviewContent& shown() const { return shown_; }
    // The parts built for what is shown.
    QWidget* calendarPart() const { return calendarPart_; }
    QWidget* musicPart() const { return musicPart_; }
    QWidget* linksPart() const { return linksPart_; }

private:
    NowOverviewInputs gather() const;
    NowOverviewContent decide() const;
    // Decides again and builds again when what shows changed.
    void refresh();
    void rebuild();
    QWidget* makeHeader(QWidget* parent) const;
    QWidget* makeCalendarPart(QWidget* parent);
    QWidget* makeStateCard(const NowCalendarStateCard& card, QWidget* parent);
    QWidget* makeEventHero(const NowEventHero& hero, QWidget* parent);
    QWidget* makeMusicPart(QWidget* parent);
    QWidget* makeLinksPart(QWidget* parent);
    void perform(NowCalendarCardAction action);
    void activate(OverviewDestination destination);

    NowOverviewEnvironment environment_;
    NowOverviewContent shown_;
    QWidget* content_ = nullptr;
    QWidget* calendarPart_ = nullptr;
    QWidget* musicPart_ = nullptr;
    QWidget* linksPart_ = nullptr;
    std::vector<Subscription> observations_;
    std::shared_ptr<PeriodicTickSource> ticks_;
};

}  // namespace nimbrel
