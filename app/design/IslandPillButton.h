#pragma once

#include <optional>

#include <QFont>
#include <QString>

#include "app/design/IslandCapsuleButton.h"

namespace nimbrel {

// How a pill button's title is set: its weight at 11 points, and how far it may shrink before it is cut.
struct IslandPillTitleStyle {
    QFont::Weight weight = QFont::Medium;
    double minimumScale = 1;
};

// A capsule button with a one-line title and an optional symbol before it. A primary button is tinted
// with the accent and answers the Return key. The title is outside text: always drawn as plain text.
class IslandPillButton : public IslandCapsuleButton {
    Q_OBJECT
public:
    IslandPillButton(const AppearanceModel& appearance, FrameClock& clock, const QString& title,
                     std::optional<QString> symbol, bool isPrimary, bool expandsHorizontally,
                     QWidget* parent = nullptr);

    void setTitleStyle(IslandPillTitleStyle style);

    bool isPrimary() const { return isPrimary_; }
    const QString& title() const { return title_; }
    // The tint of the capsule: the accent colour for a primary button, none otherwise.
    std::optional<RGBAColor> tint() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr double spacing = 5;

    QFont titleFont() const;
    // The square of the symbol before the title: beside a symbol font of 10 points, scaled.
    double symbolSide() const;

    // Kept apart from the button's text, where an "&" would make a keyboard mnemonic of outside text.
    QString title_;
    std::optional<QString> symbol_;
    bool isPrimary_;
    IslandPillTitleStyle titleStyle_;
};

}  // namespace nimbrel
