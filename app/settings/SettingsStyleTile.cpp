/*
 * Stacks a preview above a title inside a checkable button, and paints the preview's background,
 * the selection ring and the focus outline itself. setSelected stores the selection in the
 * button's checked state, which the title's look and the painting both read. A click only runs the
 * action, so the tile looks selected once the caller answers with setSelected.
 */
#include "app/settings/SettingsStyleTile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

SettingsStyleTile::SettingsStyleTile(const QString& title, QColor previewBackground, QWidget* preview,
                                     std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      previewBackground_(previewBackground),
      previewFrame_(new QWidget(this)),
      title_(new QLabel(title, this)) {
    setCheckable(true);
    // The Tab key can reach the tile, but a click does not take the focus from another control.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    previewFrame_->setFixedHeight(previewHeight);
    // The frame, the preview and the title let mouse events through, so a click anywhere on them
    // reaches the button.
    previewFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* previewLayout = new QHBoxLayout(previewFrame_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the preview to this layout makes previewFrame_ its parent, so the tile owns it. As a
    // child widget it is drawn over the background from paintEvent.
    previewLayout->addWidget(preview, 1, Qt::AlignVCenter);
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);

    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(previewFrame_);
    layout->addWidget(title_);
    applyTitleLook();

    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void SettingsStyleTile::setSelected(bool selected) {
    // The constructor has already applied the unselected look, so an unchanged state needs no
    // work.
    if (selected == isChecked()) return;
    setChecked(selected);
    applyTitleLook();
    update();
}

void SettingsStyleTile::applyTitleLook() {
    const bool selected = isChecked();
    // Starts from the tile's own font rather than the label's, which this method overwrites;
    // otherwise each call would shrink the title further.
    QFont font = SettingsTextStyle::callout(QWidget::font());
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    title_->setFont(font);
    // Leaves room for two lines and 2 pixels more: a line spacing of 17 gives a limit of 36. It is
    // worked out again here because the weight can change the font's metrics.
    title_->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2 + 2);
    SettingsTextStyle::setSecondary(*title_, !selected);
    setAccessibleDescription(NimbrelLocalization::text(selected ? "Selected" : "Not selected"));
}

void SettingsStyleTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(previewFrame_->geometry());
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.fillPath(shape, previewBackground_);
    if (isChecked()) {
        // A stroke is centred on its path, so the path moves in by half the line width, here 1, to
        // keep the ring within the background. The radius drops from 12 to 11 so that the corners
        // stay parallel.
        const double inset = selectionLineWidth / 2;
        QPainterPath ring;
        ring.addRoundedRect(frame.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
        painter.strokePath(ring, QPen(palette().color(QPalette::Highlight), selectionLineWidth));
    }
    if (hasFocus()) {
        painter.strokePath(shape, QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    }
}

}  // namespace nimbrel
