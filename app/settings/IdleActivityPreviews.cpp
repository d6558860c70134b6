/*
 * Assembles small still pictures from painted widgets, symbols and labels. make() asks elements()
 * for the parts of one choice and lays them out centred in a row. The parts are created without a
 * parent and belong to the preview once its layout takes them, so deleting the preview deletes
 * them all. The two painted classes draw at fixed sizes and hold no state.
 */
#include "app/settings/IdleActivityPreviews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/calendar/CalendarWingDateMark.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/settings/SettingsSymbol.h"

namespace nimbrel::IdleActivityPreviews {

namespace {

constexpr double previewSymbolSize = 11;

// Takes an opacity from 0 to 1; QColor treats a component outside that range as an invalid colour.
QColor white(double opacity) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

// A rounded square with a pink-to-purple gradient in place of album artwork.
class PreviewArtwork : public QWidget {
public:
    PreviewArtwork() { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Runs from the top left to the bottom right corner in the widget's own coordinates, so
        // the colours span the square at whatever size it is given.
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(255, 55, 95));
        gradient.setColorAt(1, QColor(191, 90, 242));
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), 3, 3);
        painter.fillPath(square, gradient);
    }
};

// A still picture of the playing-level bars: four capsules standing on one line.
class PreviewBars : public QWidget {
public:
    static constexpr double barWidth = 2;
    static constexpr double barSpacing = 1.5;
    // The tallest bar is as high as the widget; a larger value here needs a larger fixed height,
    // or its top is cut off.
    static constexpr double heights[] = {5, 9, 6, 8};

    // Four bars of 2 and three gaps of 1.5 take 12.5. The extra 1 makes 13.5, which the cast cuts
    // to 13; without it the width would be 12 and the last bar would lose half a pixel.
    PreviewBars() { setFixedSize(static_cast<int>(4 * barWidth + 3 * barSpacing + 1), 9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        double x = 0;
        for (const double barHeight : heights) {
            QPainterPath bar;
            // Painter coordinates grow downwards, so the bars share a bottom edge by starting at
            // height minus bar height: 4 for the bar of 5, 0 for the bar of 9. Half the width as
            // radius rounds the ends fully.
            bar.addRoundedRect(QRectF(x, height() - barHeight, barWidth, barHeight), barWidth / 2, barWidth / 2);
            painter.fillPath(bar, white(0.85));
            x += barWidth + barSpacing;
        }
    }
};

QWidget* symbol(const char* name, QColor color, double size = previewSymbolSize) {
    return new SettingsSymbol(QString::fromLatin1(name), size, color);
}

QWidget* timerText() {
    auto* label = new QLabel(QStringLiteral("12:00"));
    QFont font = label->font();
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(DesignTokens::systemOrange));
    label->setPalette(palette);
    return label;
}

// The pair gets a container of its own because its gap is 12, while make() puts 6 between the
// elements it lays out.
QWidget* calendarPreview(Date today) {
    auto* pair = new QWidget;
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new CalendarWingDateMark(today));
    layout->addWidget(symbol("calendar", white(0.85)));
    return pair;
}

// Lists the parts from left to right. Each call creates new widgets, and the caller has to give
// them a parent.
std::vector<QWidget*> elements(IdleContent choice, Date today) {
    switch (choice) {
    case IdleContent::nothing:
        return {symbol("minus", white(0.35))};
    case IdleContent::lastEvent:
        return {symbol("clock.arrow.circlepath", white(0.85))};
    case IdleContent::nowPlaying:
        return {new PreviewArtwork, new PreviewBars};
    case IdleContent::calendar:
        return {calendarPreview(today)};
    case IdleContent::duo:
        return {new PreviewArtwork, new CalendarWingDateMark(today)};
    case IdleContent::adaptivePlayback:
        // Reads as a change from one state to the other: artwork and bars, a smaller and fainter
        // arrow, then the date.
        return {new PreviewArtwork, new PreviewBars, symbol("arrow.right", white(0.45), 7),
                new CalendarWingDateMark(today)};
    case IdleContent::timer:
        return {symbol("timer", toQColor(DesignTokens::systemOrange)), timerText()};
    }
    // A value outside the cases gives an empty preview: only the two stretches of make() remain.
    return {};
}

}  // namespace

QWidget* make(IdleContent choice, Date today) {
    auto* preview = new QWidget;
    auto* layout = new QHBoxLayout(preview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Equal stretches before and after the elements keep them in the middle, however wide the tile
    // is.
    layout->addStretch(1);
    for (QWidget* element : elements(choice, today))
        layout->addWidget(element, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return preview;
}

}  // namespace nimbrel::IdleActivityPreviews
