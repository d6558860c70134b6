#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QElapsedTimer>
#include <QPainterPath>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "app/settings/WelcomeArrival.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;
class WelcomeArrivalEffect;
class WelcomeOverture;
class WelcomePrimaryButton;

// The welcome window's content: the miniature island, the icon, the name, the tagline, three gesture
// hints, the lines that name the other ways to the island (the hot key, the tray icon), the privacy line
// and "Get Started", on a dark rounded surface. Its parts arrive one after
// another when it first comes on screen (WelcomeArrival), at full motion only.
class WelcomeView final : public QWidget {
    Q_OBJECT

public:
    // The surface's outline within `bounds`: a continuous rounded rectangle of radius 28.
    static QPainterPath surfaceShape(const QRectF& bounds);

    WelcomeView(const AppearanceModel& appearance, std::function<void()> onGetStarted, QStringList ways = {},
                QWidget* parent = nullptr);

    WelcomePrimaryButton& getStartedButton() const { return *button_; }
    // The pose of a part at this moment.
    const WelcomeArrival::Pose& pose(WelcomeArrival::Part part) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeIntroduction(const QStringList& ways);
    QWidget* arriving(QWidget* part, WelcomeArrival::Part name);
    void showArrival(double seconds);

    const AppearanceModel& appearance_;
    WelcomeOverture* overture_ = nullptr;
    WelcomePrimaryButton* button_ = nullptr;
    std::array<WelcomeArrivalEffect*, 8> effects_{};
    bool hasArrived_ = false;
    QTimer frames_;
    QElapsedTimer sinceArrival_;
    std::vector<Subscription> appearanceObservations_;
};

}  // namespace nimbrel
