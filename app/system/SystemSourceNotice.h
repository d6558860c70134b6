#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>

#include "app/sources/SystemSourceSnapshot.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class SystemProgressIndicator;
class TimeSource;

// A full-width row that stands in for a section of the System page whose source is off, collecting,
// empty, not allowed, unsupported, failed or paused for the run: the section's symbol coloured by the
// phase (a spinner while collecting), its title over the phase in a word, and a chevron when the row
// leads somewhere. Only a row with an action reacts to a click, anywhere in it.
class SystemSourceNotice final : public QAbstractButton {
    Q_OBJECT
public:
    struct Environment {
        const AppearanceModel& appearance;
        FrameClock& frames;
        const TimeSource& continuousClock;
    };

    // `emptyLabel` is shown as it stands for the empty phase; none gives "Nothing to show".
    SystemSourceNotice(const Environment& environment, const QString& title, const QString& symbol,
                       std::optional<QString> emptyLabel, QWidget* parent = nullptr);

    // The phase shown and what a click does; no action: the row is plain.
    void present(SystemSourcePhase phase, std::function<void()> action);
    // The source paused for the whole run: `label` in place of the phase in a word, plain and still.
    void presentPaused(const QString& label);

    SystemSourcePhase phase() const { return phase_; }
    bool hasAction() const { return static_cast<bool>(action_); }
    // The phase in a word.
    QString label() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    double scale() const;
    QFont titleFont() const;
    QFont labelFont() const;
    QRectF indicatorRect() const;
    void apply(SystemSourcePhase phase, std::function<void()> action);

    const AppearanceModel& appearance_;
    QString title_;
    QString symbol_;
    std::optional<QString> emptyLabel_;
    SystemSourcePhase phase_ = SystemSourcePhase::disabled;
    // Shown in place of the phase's word while the source is paused for the run.
    std::optional<QString> pausedLabel_;
    std::function<void()> action_;
    SystemProgressIndicator* spinner_;
};

}  // namespace nimbrel
