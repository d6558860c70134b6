/*
 * Keeps a row of parts that a subclass clears and builds again when an observed value changes. A
 * rebuild calls clearRow() first, then the add methods from the leading edge onwards, and the
 * layout reports its width to fitRow() before it places anything.
 */
#include "app/expanded/StatusRowView.h"

#include <cmath>
#include <functional>
#include <utility>

#include <QHBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/expanded/HUDBar.h"
#include "app/expanded/ModuleTextView.h"

namespace nimbrel {
namespace {

// A row that lets its view fit the parts to the width it is given before it lays them out.
class FittingRowLayout final : public QHBoxLayout {
public:
    FittingRowLayout(QWidget* parent, std::function<void(int)> fit) : QHBoxLayout(parent), fit_(std::move(fit)) {}

    void setGeometry(const QRect& rect) override {
        // Runs before the base places the parts, so that bounds set by fitRow() count in this same
        // pass.
        fit_(rect.width());
        QHBoxLayout::setGeometry(rect);
    }

private:
    std::function<void(int)> fit_;
};

}  // namespace

StatusRowView::StatusRowView(const AppearanceModel& appearance, QWidget* parent)
    : ModuleElementView(parent),
      appearance_(appearance),
      layout_(new FittingRowLayout(this, [this](int width) { fitRow(width); })) {
    layout_->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rebuildOnChange(appearance_.sizeScale());
}

void StatusRowView::clearRow(double spacing) {
    // takeAt() only detaches an item, so both the widget and the item are deleted here. Spacers
    // have no widget, and deleting null does nothing. Pointers returned by addTexts() or addBar()
    // end with this call.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout_->setSpacing(static_cast<int>(std::lround(spacing)));
}

ModuleTextView* StatusRowView::addTexts(std::vector<ModuleTextLine> lines, double lineGap) {
    ModuleText text = ModuleText::combining(std::move(lines));
    text.lineGap = lineGap;
    auto* view = new ModuleTextView(appearance_, std::move(text), this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    view->setSizePolicy(policy);
    layout_->addWidget(view, 0, Qt::AlignVCenter);
    return view;
}

HUDBar* StatusRowView::addBar(double level, const RGBAColor& tint, double height, double minimumWidth,
                              double maximumWidth) {
    auto* bar = new HUDBar(level, tint, height, this);
    bar->setLengths(minimumWidth, maximumWidth, height);
    // Stretch 1, against 0 for the texts, gives spare width to the bar.
    layout_->addWidget(bar, 1, Qt::AlignVCenter);
    return bar;
}

void StatusRowView::addWidget(QWidget* part) {
    // The view becomes the owner: the next clearRow() deletes the part, so callers must not reuse
    // it.
    part->setParent(this);
    layout_->addWidget(part, 0, Qt::AlignVCenter);
}

void StatusRowView::addSpacer(double minimum) {
    layout_->addSpacerItem(
        new QSpacerItem(static_cast<int>(std::lround(minimum)), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void StatusRowView::endRow() {
    layout_->addStretch(1);
}

void StatusRowView::fitRow(int) {}

int StatusRowView::spacing() const {
    return layout_->spacing();
}

int StatusRowView::partCount() const {
    // Counts layout items, spacers and the closing stretch included: two texts and endRow() make
    // 3.
    return layout_->count();
}

}  // namespace nimbrel
