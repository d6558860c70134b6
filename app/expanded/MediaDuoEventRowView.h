#pragma once

#include <QAbstractButton>

#include "app/expanded/MediaDuoPresentation.h"

namespace nimbrel {

class AppearanceModel;

// One event of the duo card's calendar column, painted on one line: the dot in the event's colour, the
// title cut with an ellipsis at its tail when the width runs short, and, for a meeting link, the video
// symbol in the dot's colour. The whole line is the button; assistive technologies read it as "time,
// title" with what a click does as its description. Clicking it emits clicked(); the caller performs
// the row's action.
class MediaDuoEventRowView : public QAbstractButton {
    Q_OBJECT
public:
    MediaDuoEventRowView(const AppearanceModel& appearance, MediaDuoEventRow row, QWidget* parent = nullptr);

    const MediaDuoEventRow& row() const { return row_; }
    // The title as painted at the present width, and where the symbol sits (empty without one).
    QString shownTitle() const;
    QRectF symbolRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    double leadingWidth() const;
    double trailingWidth() const;

    const AppearanceModel& appearance_;
    MediaDuoEventRow row_;
    MediaDuoMetrics metrics_;
};

}  // namespace nimbrel
