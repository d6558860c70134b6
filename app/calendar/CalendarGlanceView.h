#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "app/calendar/CalendarGlanceLook.h"
#include "app/design/PictureCache.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class HUDPreferencesModel;
class IslandPillButton;

// What a calendar glance reads besides its inputs. Without preferences it shows the calendar colours and
// the event dots; without a dispatcher or a frame clock the card offers no Join button. All of them
// outlive the view.
struct CalendarGlanceEnvironment {
    const AppearanceModel& appearance;
    const HUDPreferencesModel* preferences = nullptr;
    ActionDispatcher* dispatcher = nullptr;
    FrameClock* frames = nullptr;
};

// The calendar in a small space, in one of four layouts (CalendarGlanceVariant): the date tile, a later
// day's column, the card with the leading event, or the wing's date mark. What it shows is decided by
// CalendarGlanceLook; this view paints it, and hosts the card's Join button, which performs the
// leading event's meeting link through the dispatcher. It keeps no timer: its caller hands it a new
// date or variant on its own timeline. It follows the size scale and the calendar preferences. Titles
// and calendar texts are drawn as plain text. Assistive technologies read the tile and the wing as one
// element "Calendar" valued with the complete date, the next-day column as "Next event" with the date
// and title, and the card as "Calendar" holding its Join button.
class CalendarGlanceView : public QWidget {
    Q_OBJECT
public:
    CalendarGlanceView(const CalendarGlanceEnvironment& environment, CalendarGlanceVariant variant, Date date,
                       CalendarContentList events = {}, std::optional<CalendarContent> upcomingEvent = {},
                       std::optional<QString> wingCaption = {}, QWidget* parent = nullptr);
    ~CalendarGlanceView() override;

    void setDate(Date date);
    void setVariant(CalendarGlanceVariant variant);
    void setEvents(CalendarContentList events, std::optional<CalendarContent> upcomingEvent = {});

    const CalendarGlanceContent& content() const { return content_; }
    const CalendarGlanceVariant& variant() const { return inputs_.variant; }
    // The card's Join button; absent without a meeting link to join.
    IslandPillButton* joinButton() const { return joinButton_; }
    // The hero's title as painted at the present width.
    QString shownHeroTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Fonts {
        QFont weekday;
        QFont day;
        QFont nextDayLabel;
        QFont chip;
        QFont heroTitle;
        QFont detail;
        QFont suffix;
        QFont emptyTitle;
        QFont emptyDetail;
        QFont wingCaption;

        explicit Fonts(const AppearanceModel& appearance);
        bool operator==(const Fonts&) const = default;
    };
    struct Layout;
    // Everything the glance's picture shows besides its size.
    struct PictureKey {
        CalendarGlanceContent content;
        Fonts fonts;
        double sizeScale = 0;
        bool operator==(const PictureKey&) const = default;
    };

    void paintGlance(QPainter& painter, const Fonts& fonts) const;
    void refresh();
    void rebuildJoinButton();
    Layout layout(double width) const;

    CalendarGlanceEnvironment environment_;
    CalendarGlanceInputs inputs_;
    CalendarGlanceContent content_;
    bool decided_ = false;
    IslandPillButton* joinButton_ = nullptr;
    PictureCache<PictureKey> picture_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
