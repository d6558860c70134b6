#pragma once

#include "app/design/IslandButton.h"
#include "app/design/PictureCache.h"
#include "app/today/AgendaRowsPresentation.h"

namespace nimbrel {

// One event of the day as a tappable chip: a bar in the event's colour beside its title (cut at its tail
// on one line, with a video symbol for a meeting link) over its time, on a rounded background of the same
// colour that brightens under the pointer. A click emits clicked(): the agenda performs the look's action
// (joins the meeting or opens the calendar application). Assistive technologies read "time, title" with
// what a click does; the tooltip shows the title, the time and the same.
class AgendaEventChip : public IslandButton {
    Q_OBJECT
public:
    AgendaEventChip(const AppearanceModel& appearance, FrameClock& clock, AgendaEventChipLook look,
                    QWidget* parent = nullptr);

    const AgendaEventChipLook& look() const { return look_; }
    // A new reading of the same event (its time label moves on with the clock).
    void setLook(AgendaEventChipLook look);
    // The title as painted at the present width.
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override { return 1; }
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    // Everything the chip's picture shows.
    struct PictureKey {
        AgendaEventChipLook look;
        RGBAColor fill;
        QFont titleFont;
        QFont timeFont;
        double sizeScale = 0;
        bool operator==(const PictureKey&) const = default;
    };

    void paintChip(QPainter& painter) const;
    QFont titleFont() const;
    QFont timeFont() const;
    double textLeft() const;
    double titleRoom() const;
    void describe();

    AgendaEventChipLook look_;
    PictureCache<PictureKey> picture_;
};

}  // namespace nimbrel
