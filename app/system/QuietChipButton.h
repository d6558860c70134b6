#pragma once

#include <QString>

#include "app/design/IslandButton.h"

namespace nimbrel {

// A small capsule text button for the System page's secondary actions ("Retry", "Settings"): the
// capsule brightens under the pointer, and the clickable area around it is at least 44 × 44 points.
// The title is plain text.
class QuietChipButton final : public IslandButton {
    Q_OBJECT
public:
    QuietChipButton(const AppearanceModel& appearance, FrameClock& clock, const QString& title,
                    QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // The drawn capsule, centred in the button.
    QRectF capsule() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override { return 1; }
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double scale() const;
    QFont titleFont() const;

    QString title_;
};

}  // namespace nimbrel
