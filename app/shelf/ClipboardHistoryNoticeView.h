#pragma once

#include <vector>

#include <QWidget>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

class IslandIconButton;
struct ShelfViewEnvironment;

// The clipboard section without cards: why there is no history (capture is off, with a button to the
// Sources settings where it is switched on), or an invitation to copy something.
class ClipboardHistoryNoticeView : public QWidget {
    Q_OBJECT
public:
    enum class Reason { disabled, empty };

    ClipboardHistoryNoticeView(const ShelfViewEnvironment& environment, QWidget* parent = nullptr);

    void setReason(Reason reason);
    Reason reason() const { return reason_; }
    QString title() const;
    QString body() const;
    // Present only while capture is off.
    IslandIconButton* settingsButton() const { return settingsButton_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text column's left edge and width.
    QRectF textColumn() const;
    QStringList bodyLines() const;
    void follow();

    const ShelfViewEnvironment& environment_;
    Reason reason_ = Reason::disabled;
    IslandIconButton* settingsButton_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
