#pragma once

#include <vector>

#include "app/expanded/ModuleElementView.h"
#include "app/expanded/ModuleText.h"
#include "core/appearance/RGBAColor.h"
#include "core/concurrency/Subscription.h"

class QHBoxLayout;

namespace nimbrel {

class AppearanceModel;
class HUDBar;
class ModuleTextView;

// The common ground of the one-line module views of the system's status (volume, power, network,
// timer): a leading-aligned row over the full width that is rebuilt from the view's presentation
// whenever what it depends on changes (the size scale always; preferences where a view reads them).
// Assistive technologies read it as one element.
class StatusRowView : public ModuleElementView {
    Q_OBJECT
protected:
    StatusRowView(const AppearanceModel& appearance, QWidget* parent);

    const AppearanceModel& appearance() const { return appearance_; }
    // Builds the row again from the present inputs; subclasses start with clearRow().
    virtual void rebuild() = 0;
    // Rebuilds when `value` changes; the subscription lives as long as the view.
    template <typename Reader>
    void rebuildOnChange(Reader value) {
        observations_.push_back(value.addObserver([this](const auto&) { rebuild(); }));
    }

    // Removes every part and sets the space between the parts.
    void clearRow(double spacing);
    // Texts stacked from the top, as wide as their widest (shrinking with an ellipsis when the row is narrow).
    ModuleTextView* addTexts(std::vector<ModuleTextLine> lines, double lineGap = 1);
    HUDBar* addBar(double level, const RGBAColor& tint, double height, double minimumWidth, double maximumWidth);
    void addWidget(QWidget* part);
    // Flexible space, at least `minimum` long.
    void addSpacer(double minimum);
    // Keeps the parts at the leading edge when no part takes the spare width.
    void endRow();
    // Called with the row's width each time before its parts are laid out, so that a view can bound a
    // part by the width the row has; does nothing unless overridden.
    virtual void fitRow(int width);
    // The space between the parts and their number.
    int spacing() const;
    int partCount() const;

private:
    const AppearanceModel& appearance_;
    QHBoxLayout* layout_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
