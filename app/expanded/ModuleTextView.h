#pragma once

#include <vector>

#include <QFont>
#include <QStringList>
#include <QWidget>

#include "app/expanded/ModuleText.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// Paints a module's texts, leading-aligned over the full width and centred vertically, each wrapped to
// its line limit with the last line cut by an ellipsis. An empty text still takes its line. Outside
// text stays plain text. Assistive technologies read the whole view as one element.
class ModuleTextView : public QWidget {
    Q_OBJECT
public:
    ModuleTextView(const AppearanceModel& appearance, ModuleText text, QWidget* parent = nullptr);

    const ModuleText& text() const { return text_; }
    // Shows other texts, for a view whose preferences changed what it shows.
    void setText(ModuleText text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One text broken into the lines it takes.
    struct Block {
        QFont font;
        QStringList pieces;
        RGBAColor color;
    };

    // The texts laid out in `width`, and their height.
    std::vector<Block> layOut(double width) const;
    double blocksHeight(const std::vector<Block>& blocks) const;
    // The side of the symbol's square and the gap after it; 0 without a symbol.
    double symbolSide() const;
    double symbolSpace() const;

    const AppearanceModel& appearance_;
    ModuleText text_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
