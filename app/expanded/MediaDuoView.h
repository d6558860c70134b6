#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "app/expanded/ExpandedHUDEnvironment.h"
#include "app/expanded/MediaDuoPresentation.h"
#include "core/concurrency/Subscription.h"
#include "core/events/MediaContent.h"
#include "core/time/Duration.h"

class QLabel;
class QBoxLayout;

namespace nimbrel {

class CalendarGlanceView;
class MediaDuoEmptyStateView;
class MediaDuoEventRowView;
class MediaView;
class PeriodicTickSource;

// The now-playing card and the rest of today side by side: the media card in its narrow duo style in a
// column 168 × m wide, a thin separator, and the calendar column with today's date tile at its trailing
// edge above up to three of the day's remaining events (or the empty day), with a line naming the
// calendars whose events are missing. A click on an event joins its meeting or opens the calendar
// application through the dispatcher; one that finds no calendar application says so in that line until
// one opens. The column is decided again (MediaDuoPresentation, inputs from MediaDuoGathering) when the
// calendar hub's events or the calendar preferences change and every 30 s on the continuous clock, so an
// ended event leaves within 30 s; its widgets are built again only when what it shows changes. A change of the size
// scale builds the whole card again. Assistive technologies read the card as "Now Playing and Calendar" holding its
// parts.
class MediaDuoView : public QWidget {
    Q_OBJECT
public:
    static constexpr Duration refreshPeriod = Duration::seconds(30);

    MediaDuoView(const ExpandedHUDEnvironment& environment, const MediaContent& media, QWidget* parent = nullptr);
    ~MediaDuoView() override;

    // The parts of the present build, for the tests; absent where the column shows none.
    MediaView* mediaCard() const { return mediaCard_; }
    CalendarGlanceView* dateTile() const { return dateTile_; }
    const MediaDuoCalendarColumn& column() const { return column_; }
    const std::vector<MediaDuoEventRowView*>& eventRows() const { return rows_; }
    QLabel* overflowLine() const { return overflow_; }
    // The line naming the calendars whose events are missing.
    QLabel* noteLine() const { return note_; }
    MediaDuoEmptyStateView* emptyState() const { return emptyState_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void refreshCalendar();
    QWidget* buildEvents(QWidget* parent);

    ExpandedHUDEnvironment environment_;
    MediaContent media_;
    MediaDuoMetrics metrics_;
    MediaDuoCalendarColumn column_;
    QWidget* body_ = nullptr;
    QBoxLayout* columnLayout_ = nullptr;
    QWidget* events_ = nullptr;
    MediaView* mediaCard_ = nullptr;
    CalendarGlanceView* dateTile_ = nullptr;
    std::vector<MediaDuoEventRowView*> rows_;
    QLabel* overflow_ = nullptr;
    QLabel* note_ = nullptr;
    // Whether the last click on an event that opens the calendar application found one; true before the first.
    bool calendarOpenFound_ = true;
    MediaDuoEmptyStateView* emptyState_ = nullptr;
    std::vector<Subscription> observations_;
    std::shared_ptr<PeriodicTickSource> ticks_;
};

}  // namespace nimbrel
