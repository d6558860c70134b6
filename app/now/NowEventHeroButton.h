#pragma once

#include "app/now/NowOverviewLinkButton.h"

namespace nimbrel {

// The hero card's link: the status line (the video symbol for a meeting, else the calendar) in the
// accent, the event's title on at most two lines with a chevron after its first line, and the caption on
// at most two lines. Clicking it emits clicked(); the overview opens the Today page.
class NowEventHeroButton : public NowOverviewLinkButton {
    Q_OBJECT
public:
    NowEventHeroButton(const AppearanceModel& appearance, FrameClock& clock, NowEventHero hero,
                       QWidget* parent = nullptr);

    const NowEventHero& hero() const { return hero_; }
    // The title's and the caption's lines as painted at `width`.
    QStringList titleLines(double width) const;
    QStringList captionLines(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintLabel(QPainter& painter) const override;

private:
    QFont statusFont() const;
    QFont titleFont() const;
    QFont captionFont() const;
    double statusHeight() const;
    double chevronSide() const;

    NowEventHero hero_;
};

}  // namespace nimbrel
