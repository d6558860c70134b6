#pragma once

#include <QWidget>

namespace nimbrel {

class AppearanceModel;

// The duo card's column without events: a headline above a detail ("No events today" above "Your day is
// clear"), each cut to the width, read by assistive technologies as one element holding both lines.
class MediaDuoEmptyStateView : public QWidget {
    Q_OBJECT
public:
    MediaDuoEmptyStateView(const AppearanceModel& appearance, QString headline, QString detail,
                           QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont headlineFont() const;
    QFont detailFont() const;
    double spacing() const;

    const AppearanceModel& appearance_;
    QString headline_;
    QString detail_;
};

}  // namespace nimbrel
