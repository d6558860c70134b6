#pragma once

#include <QWidget>

#include "app/system/SystemStatusMetricsPresentation.h"

namespace nimbrel {

class AppearanceModel;

// A small status tile of the System page: a tinted symbol beside its value, and an optional smaller
// detail below, centred. The title is not drawn: it is what assistive technologies announce. A compact
// tile takes the width it is offered; otherwise it keeps its ideal width. Outside text (a Focus name)
// is plain text. It has no tap action.
class SystemMetric final : public QWidget {
    Q_OBJECT
public:
    SystemMetric(const AppearanceModel& appearance, const QString& title, bool compact, int valueLineLimit,
                 QWidget* parent = nullptr);

    void setContent(const SystemMetricContent& content);
    const SystemMetricContent& content() const { return content_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale() const;
    QFont valueFont() const;
    QFont detailFont() const;
    double symbolSide() const;
    // The value's and the detail's lines at a width of the tile.
    QStringList valueLines(double width) const;
    QStringList detailLines(double width) const;

    const AppearanceModel& appearance_;
    bool compact_;
    int valueLineLimit_;
    SystemMetricContent content_;
};

}  // namespace nimbrel
