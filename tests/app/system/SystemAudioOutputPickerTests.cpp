// The output picker, measured in pixels: at the size it asks for, the button shows all of its title, and its
// menu draws the current output as chosen, not as unavailable.
#include "app/system/SystemAudioOutputPicker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QMenu>
#include <QPainter>

#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// The rightmost column of `image` holding a light pixel (the white title) left of `limit`; -1 without one.
int lastLightColumn(const QImage& image, int limit) {
    for (int x = std::min(limit, image.width()) - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) > 40) return x;
        }
    }
    return -1;
}

QImage drawn(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(SystemAudioOutputPickerTest, ShowsItsWholeTitleAtTheSizeItAsksFor) {
    testing_support::qtApplication();
    for (const int pointSize : {10, 12, 15}) {
        for (const QString& title : {QStringLiteral("Built-in Speakers"), QStringLiteral("Tom & Jerry's Headphones")}) {
            SCOPED_TRACE(title.toStdString() + " at " + std::to_string(pointSize));
            SystemAudioOutputPicker picker([](const std::string&) {});
            QFont font = picker.font();
            font.setPointSize(pointSize);
            font.setWeight(QFont::DemiBold);
            picker.setFont(font);
            picker.present({}, title);
            picker.ensurePolished();
            // Where the title ends with room to spare, and at the size the picker asks for.
            picker.resize(picker.sizeHint() + QSize(200, 0));
            const int whole = lastLightColumn(drawn(picker), picker.width() - 60);
            picker.resize(picker.sizeHint());
            const QImage fitted = drawn(picker);
            ASSERT_GT(whole, 0);
            EXPECT_EQ(lastLightColumn(fitted, whole + 1), whole);
            EXPECT_LT(whole, fitted.width()) << "the title's last letter lies within the button";
        }
    }
}

// The lightest grey of `drawn` within `area`.
int lightestIn(const QImage& drawn, const QRect& area) {
    const QRect within = area & drawn.rect();
    int lightest = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x)
            lightest = std::max(lightest, qGray(drawn.pixel(x, y)));
    }
    return lightest;
}

// The current output is drawn as light as one that can be picked, its check not dimmed either; one
// that cannot be picked is dimmed. Picking the current one changes nothing, its check included; picking
// another asks for it and leaves the check where it was until the service says the output switched.
TEST(SystemAudioOutputPickerTest, DrawsTheCurrentOutputAsChosenNotAsUnavailable) {
    testing_support::qtApplication();
    int picked = 0;
    SystemAudioOutputPicker picker([&](const std::string&) { ++picked; });
    picker.present({.phase = SystemControlPhase::ready(),
                    .outputs = {{.id = "speakers", .name = "Speakers", .isSelected = true, .isSelectable = true},
                                {.id = "headset", .name = "Headset", .isSelectable = true},
                                {.id = "hdmi", .name = "HDMI", .isSelectable = false}},
                    .selectedID = "speakers"},
                   QStringLiteral("Speakers"));
    QMenu& menu = *picker.menu();
    const QList<QAction*> rows = menu.actions();
    ASSERT_EQ(rows.size(), 3);
    menu.adjustSize();
    const QImage drawn = menu.grab().toImage();
    const auto row = [&](int index) { return menu.actionGeometry(rows[index]); };
    // The check's column, left of every name.
    const auto checkColumn = [&](int index) { return row(index).adjusted(0, 0, 16 - row(index).width(), 0); };
    const int selectable = lightestIn(drawn, row(1));
    const int dimmed = lightestIn(drawn, row(2));
    EXPECT_GE(lightestIn(drawn, row(0)), selectable - 10) << "the current output is not dimmed";
    EXPECT_GT(selectable, dimmed + 40) << "an output that cannot be picked is";
    // The check's thin strokes are smoothed, and lighter than anything dimmed.
    EXPECT_GT(lightestIn(drawn, checkColumn(0)), dimmed + 40) << "the check is not dimmed";
    EXPECT_LT(lightestIn(drawn, checkColumn(1)), dimmed) << "no check beside another output";

    rows[0]->trigger();
    rows[2]->trigger();
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(rows[0]->isChecked()) << "picking the current output took its check away";
    rows[1]->trigger();
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(rows[0]->isChecked());
    EXPECT_FALSE(rows[1]->isChecked()) << "the check moved before the output switched";
}

}  // namespace
}  // namespace nimbrel
