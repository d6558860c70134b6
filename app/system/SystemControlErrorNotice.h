#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "core/system/SystemControlFailure.h"

class QLabel;

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class QuietChipButton;

// The failure notice under a system control: what went wrong and one chip, "Settings" when a
// permission is missing (it opens the desktop's settings) and "Retry" for every other failure. Hidden
// while there is no failure.
class SystemControlErrorNotice final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> retry;
        std::function<void()> openSettings;
    };

    SystemControlErrorNotice(const AppearanceModel& appearance, FrameClock& frames, Actions actions,
                             QWidget* parent = nullptr);

    void present(std::optional<SystemControlFailure> failure);
    std::optional<SystemControlFailure> failure() const { return failure_; }
    QuietChipButton& chip() const { return *chip_; }

private:
    Actions actions_;
    std::optional<SystemControlFailure> failure_;
    QLabel* text_;
    QuietChipButton* chip_;
};

}  // namespace nimbrel
