#pragma once

#include "app/now/NowOverviewLinkButton.h"

namespace nimbrel {

// One link to another page, in the form of the row (symbol, title and detail stacked and centred, at the
// top of a button at least 82 × 50 points) or of the list (symbol, title over detail, and a chevron, on
// one line of at least 34 points). Clicking it emits clicked(); the overview goes to the link's page.
class NowDestinationButton : public NowOverviewLinkButton {
    Q_OBJECT
public:
    enum class Form { horizontal, vertical };

    NowDestinationButton(const AppearanceModel& appearance, FrameClock& clock, NowDestinationLink link, Form form,
                         QWidget* parent = nullptr);

    const NowDestinationLink& link() const { return link_; }
    Form form() const { return form_; }
    // The detail's lines as painted at the present width.
    QStringList detailLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintLabel(QPainter& painter) const override;

private:
    QFont titleFont() const;
    QFont detailFont() const;
    double symbolSide() const;
    void paintHorizontal(QPainter& painter) const;
    void paintVertical(QPainter& painter) const;

    NowDestinationLink link_;
    Form form_;
};

}  // namespace nimbrel
