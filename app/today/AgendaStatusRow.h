#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "app/today/StatusLabelView.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

class AppearanceModel;
class FittingPairView;
class FrameClock;
class IslandPillButton;
class TimeSource;

// One line that explains a source's state: the glyph (or a small progress indicator while loading) and
// the status text, wrapped onto at most three lines, and a capsule button when both a title and an action
// are given; the button goes under the text, at the trailing edge, when the two do not fit one line.
class AgendaStatusRow : public QWidget {
    Q_OBJECT
public:
    // `clock` is the program's continuous clock (the progress mark turns by it).
    AgendaStatusRow(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& clock,
                    const QString& symbol, const QString& text, RGBAColor tint, std::optional<QString> actionTitle,
                    const QString& actionSymbol, bool isLoading, std::function<void()> action,
                    QWidget* parent = nullptr);
    // The same with the label drawn in `style` (the to-do list's empty line).
    AgendaStatusRow(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& clock,
                    const QString& symbol, const QString& text, RGBAColor tint, std::optional<QString> actionTitle,
                    const QString& actionSymbol, bool isLoading, std::function<void()> action,
                    const StatusLabelView::Style& style, QWidget* parent = nullptr);

    // The agenda's label: the glyph in a frame 16 × s wide, 8 × s before the text in 12 points medium,
    // at most three lines (a calendar that could not be read names itself and why).
    static StatusLabelView::Style agendaStyle(const AppearanceModel& appearance);

    StatusLabelView* label() const { return label_; }
    // Absent without a title or an action.
    IslandPillButton* actionButton() const { return button_; }
    FittingPairView* pair() const { return pair_; }

private:
    StatusLabelView* label_;
    IslandPillButton* button_ = nullptr;
    FittingPairView* pair_;
};

}  // namespace nimbrel
