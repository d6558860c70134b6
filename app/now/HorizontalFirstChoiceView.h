#pragma once

#include <QWidget>

namespace nimbrel {

// Shows the first of two forms that fits along the horizontal axis: the horizontal form while its ideal
// width fits the view's width, else the vertical form. Both forms are children; the other is hidden.
class HorizontalFirstChoiceView : public QWidget {
    Q_OBJECT
public:
    // Takes both forms over.
    HorizontalFirstChoiceView(QWidget* horizontal, QWidget* vertical, QWidget* parent = nullptr);

    bool fitsHorizontally(int width) const;
    QWidget* horizontalForm() const { return horizontal_; }
    QWidget* verticalForm() const { return vertical_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* horizontal_;
    QWidget* vertical_;
};

}  // namespace nimbrel
