/*
 * Drives a ShelfCardMouseView with hand-made Qt events and compares the callbacks it makes,
 * written down as short strings, with an expected list. Each MouseCase is a script of steps. A
 * recorder built afresh for the case turns every step into a QMouseEvent sent straight to the
 * view, and the configured callbacks append to one list in the order they run. The whole list is
 * compared, so an extra or misplaced call fails a case just as a missing one does. Hover and the
 * tooltip have a test of their own, as the steps cover neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include "app/shelf/ShelfCardMouseView.h"
#include "app/shelf/ShelfCardPresentation.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// One pointer event, placed in the view's own coordinates; run() works out the global position
// from it.
struct MouseStep {
    enum class Kind { press, doubleClick, move, release };
    Kind kind;
    QPointF at;
    Qt::KeyboardModifiers modifiers{};
};

MouseStep press(double x, double y, Qt::KeyboardModifiers modifiers = {}) {
    return {MouseStep::Kind::press, {x, y}, modifiers};
}
// Qt sends the second press of a double click as a MouseButtonDblClick instead of a press, so a
// double click is scripted as press, release, secondPress, release.
MouseStep secondPress(double x, double y) {
    return {MouseStep::Kind::doubleClick, {x, y}};
}
MouseStep moveTo(double x, double y) {
    return {MouseStep::Kind::move, {x, y}};
}
MouseStep release(double x, double y, Qt::KeyboardModifiers modifiers = {}) {
    return {MouseStep::Kind::release, {x, y}, modifiers};
}

struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
    // The full expected list in order; an empty one means that the view must call nothing.
    std::vector<std::string> calls;
};

// A card-sized view whose remove button is the card's top-right square, recording every callback.
class RecordedMouseView {
public:
    RecordedMouseView() {
        // The size of a card at scale 1. The cases rely on it: (70, 10) must fall inside the
        // remove square and (20, 50) outside it.
        view.resize(86, 100);
        ShelfCardMouseView::Configuration configuration;
        // The markup in the path lets the tooltip test tell escaped text from rich text.
        configuration.toolTipText = QStringLiteral("~/<b>report</b>.pdf");
        configuration.removeRect = [](QSizeF size) { return std::optional(ShelfCardPresentation::removeRect(size)); };
        // The callbacks capture this, which stays valid because the QWidget member keeps the
        // recorder from being copied or moved.
        configuration.onRemoveClick = [this] { calls.push_back("remove"); };
        configuration.onHoverChange = [this](bool inside) { calls.push_back(inside ? "enter" : "leave"); };
        configuration.onMouseDown = [this](bool command, bool shift) {
            calls.push_back("down(" + std::to_string(int(command)) + "," + std::to_string(int(shift)) + ")");
        };
        configuration.onPlainClickUp = [this] { calls.push_back("plainUp"); };
        configuration.onDoubleClick = [this] { calls.push_back("double"); };
        // The view hands over the press that began the gesture, not the move that set off the
        // drag: a press at (20, 50) moved to (24, 50) records "drag(20,50)". A source widget other
        // than the view adds " elsewhere", which matches no expected entry.
        configuration.beginDrag = [this](const QMouseEvent& pressEvent, QWidget& from) {
            const QPointF at = pressEvent.position();
            calls.push_back("drag(" + std::to_string(int(at.x())) + "," + std::to_string(int(at.y())) + ")" +
                            (&from == &view ? "" : " elsewhere"));
        };
        view.setConfiguration(std::move(configuration));
    }

    void run(const MouseStep& step) {
        const QPointF global = view.mapToGlobal(step.at);
        switch (step.kind) {
        case MouseStep::Kind::press:
        case MouseStep::Kind::doubleClick: {
            // For a press, the left button is both the cause of the event and already among the
            // buttons held.
            QMouseEvent event(
                step.kind == MouseStep::Kind::press ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, step.at,
                step.at, global, Qt::LeftButton, Qt::LeftButton, step.modifiers);
            // sendEvent delivers before it returns, so the event can live on the stack and its
            // calls are recorded before the next step.
            QApplication::sendEvent(&view, &event);
            return;
        }
        case MouseStep::Kind::move: {
            // No button causes a move, but the left one is still held, which makes this a move
            // within a press.
            QMouseEvent event(QEvent::MouseMove, step.at, step.at, global, Qt::NoButton, Qt::LeftButton,
                              step.modifiers);
            QApplication::sendEvent(&view, &event);
            return;
        }
        case MouseStep::Kind::release: {
            // The left button causes the release and is no longer among those held.
            QMouseEvent event(QEvent::MouseButtonRelease, step.at, step.at, global, Qt::LeftButton, Qt::NoButton,
                              step.modifiers);
            QApplication::sendEvent(&view, &event);
            return;
        }
        }
    }

    // Must stay above the view: members are initialised in the order of declaration, and a QWidget
    // needs a QApplication to exist first.
    QApplication& application = testing_support::qtApplication();
    ShelfCardMouseView view;
    std::vector<std::string> calls;
};

class ShelfCardMouseViewCases : public testing::TestWithParam<MouseCase> {};

TEST_P(ShelfCardMouseViewCases, TurnsPointerEventsIntoTheCardsCalls) {
    RecordedMouseView recorded;
    for (const MouseStep& step : GetParam().steps)
        recorded.run(step);
    EXPECT_EQ(recorded.calls, GetParam().calls);
}

// A drag begins at a distance of four points: 20 to 24 drags, 20 to 23.9 stays a click, and three
// points on both axes drag because together they make about 4.24. A press on the remove square
// belongs to it until the release, so leaving the square neither drags nor selects. With a
// modifier held the release calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ShelfCardMouseViewCases,
    testing::Values(
        MouseCase{"PlainClick", {press(20, 50), release(20, 50)}, {"down(0,0)", "plainUp"}},
        MouseCase{"MoveOfFourPointsDragsOnceWithThePress",
                  {press(20, 50), moveTo(24, 50), moveTo(40, 60), release(40, 60)},
                  {"down(0,0)", "drag(20,50)"}},
        MouseCase{"DiagonalMoveOverFourPointsDrags", {press(20, 50), moveTo(23, 47)}, {"down(0,0)", "drag(20,50)"}},
        MouseCase{"MoveUnderFourPointsStaysAClick",
                  {press(20, 50), moveTo(23.9, 50), release(23.9, 50)},
                  {"down(0,0)", "plainUp"}},
        MouseCase{"RemoveClickNeitherSelectsNorClicks", {press(70, 10), release(72, 12)}, {"remove"}},
        MouseCase{"RemoveReleasedOutsideDoesNothing", {press(70, 10), release(20, 50)}, {}},
        MouseCase{"RemovePressNeverDrags", {press(70, 10), moveTo(70, 60), release(70, 60)}, {}},
        MouseCase{"ShiftClickSelectsAtThePressOnly",
                  {press(20, 50, Qt::ShiftModifier), release(20, 50, Qt::ShiftModifier)},
                  {"down(0,1)"}},
        MouseCase{"CommandClickSelectsAtThePressOnly",
                  {press(20, 50, Qt::ControlModifier), release(20, 50, Qt::ControlModifier)},
                  {"down(1,0)"}},
        MouseCase{"DoubleClick",
                  {press(20, 50), release(20, 50), secondPress(20, 50), release(20, 50)},
                  {"down(0,0)", "plainUp", "down(0,0)", "double"}},
        MouseCase{
            "ThirdReleaseOfATripleClickCallsNothing",
            {press(20, 50), release(20, 50), secondPress(20, 50), release(20, 50), press(20, 50), release(20, 50)},
            {"down(0,0)", "plainUp", "down(0,0)", "double", "down(0,0)"}},
        MouseCase{"ReleaseWithoutPressCallsNothing", {moveTo(40, 40), release(20, 50)}, {}}),
    testing_support::CaseName());

TEST(ShelfCardMouseView, ReportsHoverAndShowsItsToolTipAsPlainText) {
    RecordedMouseView recorded;
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&recorded.view, &enter);
    QApplication::sendEvent(&recorded.view, &leave);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"enter", "leave"}));
    // Looks for the escaped path anywhere in the tooltip, so other text may surround it.
    EXPECT_TRUE(recorded.view.toolTip().contains(QStringLiteral("~/&lt;b&gt;report&lt;/b&gt;.pdf")));
    EXPECT_FALSE(recorded.view.toolTip().contains(QStringLiteral("<b>")));
}

}  // namespace
}  // namespace nimbrel
