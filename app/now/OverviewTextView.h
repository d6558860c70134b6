#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

class AppearanceModel;

// How one text of the overview is drawn: its font at size scale 1, colour, how many lines it may wrap
// onto before the last is cut with an ellipsis (0 sets no limit) and its horizontal alignment.
struct OverviewTextStyle {
    double fontSize = 12;
    QFont::Weight weight = QFont::Normal;
    RGBAColor color{};
    int maximumLines = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Paints one text of the overview across its width, wrapped to its line limit. Outside text stays plain
// text, and a long one is laid out only as far as its lines can show.
class OverviewTextView : public QWidget {
    Q_OBJECT
public:
    OverviewTextView(const AppearanceModel& appearance, QString text, OverviewTextStyle style,
                     QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // The lines painted at `width`.
    QStringList lines(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    const AppearanceModel& appearance_;
    QString text_;
    OverviewTextStyle style_;
};

}  // namespace nimbrel
