#pragma once

#include <QWidget>

namespace nimbrel {

class AppearanceModel;

// The duo card's empty day: "No events today" above "Your day is clear", read by assistive
// technologies as one element holding both lines.
class MediaDuoEmptyStateView : public QWidget {
    Q_OBJECT
public:
    explicit MediaDuoEmptyStateView(const AppearanceModel& appearance, QWidget* parent = nullptr);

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
