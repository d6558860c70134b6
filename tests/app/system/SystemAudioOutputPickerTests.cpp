// The output picker's title, measured in pixels: at the size it asks for, the button shows all of it.
#include "app/system/SystemAudioOutputPicker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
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

}  // namespace
}  // namespace nimbrel
