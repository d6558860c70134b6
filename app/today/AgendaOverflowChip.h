#pragma once

#include "app/design/IslandButton.h"
#include "app/design/PictureCache.h"

namespace nimbrel {

// The tile that counts the events the agenda leaves out: "+N more" on a faint rounded background. A
// click emits clicked(); its owner opens the calendar application, or, when there is none, has the chip
// say so in place of its count. Read as its text, hint "Open Calendar".
class AgendaOverflowChip : public IslandButton {
    Q_OBJECT
public:
    AgendaOverflowChip(const AppearanceModel& appearance, FrameClock& clock, int count, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Shows and reads this text in place of the count.
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override { return 1; }
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the chip's picture shows.
    struct PictureKey {
        QString text;
        RGBAColor fill;
        QFont font;
        double sizeScale = 0;
        bool operator==(const PictureKey&) const = default;
    };

    QFont textFont() const;

    QString text_;
    PictureCache<PictureKey> picture_;
};

}  // namespace nimbrel
