// A drop-down's list on a real X server: its choices are seen, both on the screen as the server holds it and
// as a screenshot tool that reads each window through its own visual and colormap (xwd) sees it.
#include <QApplication>
#include <QComboBox>
#include <QRect>
#include <QVBoxLayout>

#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/XwdCapture.h"

namespace nimbrel {
namespace {

using DropDownOnX11Test = X11Test;

TEST_F(DropDownOnX11Test, ItsOpenListShowsItsChoicesAsTheScreenHoldsThem) {
    const std::unique_ptr<PressCounter> window = shownWindow(QRect(400, 200, 480, 320));
    auto* const layout = new QVBoxLayout(window.get());
    auto* const choices = new QComboBox;
    choices->addItems({QStringLiteral("1 min"), QStringLiteral("3 min"), QStringLiteral("5 min")});
    layout->addWidget(choices);
    layout->addStretch();
    choices->showPopup();
    ASSERT_TRUE(
        testing_support::processEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }, 60000));
    QWidget* const list = QApplication::activePopupWidget();
    // The list's rows are light with dark text: the capture of its rectangle matches the screen's and is not a
    // box of one dark colour.
    const auto choicesAreSeen = [&] {
        const QRect area = QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).adjusted(2, 2, -2, -2);
        const QImage screen = screenImage(area);
        const QImage captured = xwdCapture(area);
        if (screen.isNull() || captured.isNull() || screen.size() != captured.size()) return false;
        int light = 0;
        for (int y = 0; y < screen.height(); y += 2) {
            for (int x = 0; x < screen.width(); x += 2) {
                if (screen.pixel(x, y) != captured.pixel(x, y)) return false;
                if (QColor(captured.pixel(x, y)).lightness() > 160) ++light;
            }
        }
        return light > (screen.width() / 2) * (screen.height() / 2) / 2;
    };
    EXPECT_TRUE(testing_support::processEventsUntil(choicesAreSeen, 60000));
    list->hide();
}

}  // namespace
}  // namespace nimbrel
