#pragma once

#include <vector>

#include <QAbstractButton>
#include <QString>

#include "app/design/AnimatedValue.h"
#include "app/design/LiveActivityKind.h"
#include "app/expanded/LiveActivityPresentation.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;

// One chip of the live-activity strip: a capsule with the kind's symbol in its tint and the chip's
// text, lighter while it is the highlighted chip. A change of highlight moves with the appearance's
// motion level. Its text is outside text (a track title): always plain text. Assistive technologies
// read it as a button: the text as its name, "Selected" or "Not selected" as its value, pressed by the
// press action.
class LiveActivityChip : public QAbstractButton {
    Q_OBJECT
public:
    // The clock outlives the chip.
    LiveActivityChip(const AppearanceModel& appearance, FrameClock& clock, const LiveActivityChipContent& content,
                     QWidget* parent = nullptr);

    LiveActivityKind kind() const { return content_.kind; }
    const QString& label() const { return content_.label; }
    bool isSelected() const { return content_.selected; }
    // The highlight as drawn now: 0 unselected, 1 selected, in between while it moves.
    double selection() const { return selection_.value(); }
    // Shows the text and highlight of `content`, which must be of this chip's kind.
    void setContent(const LiveActivityChipContent& content);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only the capsule reacts.
    bool hitButton(const QPoint& position) const override;

private:
    double scale() const;
    double symbolSide() const;

    const AppearanceModel& appearance_;
    LiveActivityChipContent content_;
    AnimatedValue selection_;
    std::vector<Subscription> appearanceObservations_;
};

}  // namespace nimbrel
