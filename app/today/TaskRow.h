#pragma once

#include <functional>

#include <QAbstractButton>
#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/design/PictureCache.h"
#include "app/today/TasksListPresentation.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;

// How strongly the error tint fills the capsules that say a task is overdue: a row's deadline and the
// list's count of overdue tasks.
inline constexpr double overdueFillOpacity = 0.16;

// The round button that completes a to-do: an open circle, a green check while the completion runs, a
// red exclamation mark after it failed. A new symbol replaces the old one (at full motion it grows in as
// the old shrinks away; otherwise the two cross-fade, at once with motion off). Read as "Complete".
class TaskCompleteButton : public QAbstractButton {
    Q_OBJECT
public:
    TaskCompleteButton(const AppearanceModel& appearance, FrameClock& clock, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol, RGBAColor color);
    const QString& symbol() const { return symbol_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppearanceModel& appearance_;
    QString symbol_;
    RGBAColor color_;
    QString previousSymbol_;
    RGBAColor previousColor_;
    AnimatedValue swap_;
};

// One to-do of the list: the complete button, the title on one line (faded and struck through while its
// completion runs) and, at the trailing edge, its deadline chip or else its tag. Read as one element: the
// title, valued "Completion failed. Try again." after a failed completion.
class TaskRow : public QWidget {
    Q_OBJECT
public:
    TaskRow(const AppearanceModel& appearance, FrameClock& clock, TaskRowLook look, std::function<void()> onComplete,
            QWidget* parent = nullptr);

    const TaskRowLook& look() const { return look_; }
    // The completing and failed looks change in place.
    void setLook(TaskRowLook look);
    TaskCompleteButton* completeButton() const { return button_; }
    QString shownTitle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Everything the title's picture shows.
    struct TitleKey {
        QString title;
        bool isCompleting = false;
        QFont font;
        int trailingWidth = 0;
        bool operator==(const TitleKey&) const = default;
    };

    QFont titleFont() const;
    double buttonSide() const;
    int trailingWidth() const;
    void rebuildTrailing();
    void describe();

    const AppearanceModel& appearance_;
    TaskRowLook look_;
    TaskCompleteButton* button_;
    QWidget* trailing_ = nullptr;
    PictureCache<TitleKey> title_;
};

}  // namespace nimbrel
