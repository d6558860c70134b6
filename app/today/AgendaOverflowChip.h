#pragma once

#include "app/design/IslandButton.h"

namespace nimbrel {

// The tile that counts the events the agenda leaves out: "+N more" on a faint rounded background. A
// click emits clicked(); its owner opens the calendar application. Read as "+N more", hint "Open Calendar".
class AgendaOverflowChip : public IslandButton {
    Q_OBJECT
public:
    AgendaOverflowChip(const AppearanceModel& appearance, FrameClock& clock, int count, QWidget* parent = nullptr);

    const QString& text() const { return text_; }

    QSize sizeHint() const override;

protected:
    RGBAColor fillFor(ButtonInteraction interaction) const override;
    double pressedScale() const override { return 1; }
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;

    QString text_;
};

}  // namespace nimbrel
