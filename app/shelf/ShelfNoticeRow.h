#pragma once

#include <QWidget>

namespace nimbrel {

class AppearanceModel;

// The Shelf page's one-line notice: a warning symbol and the text in the warning colour, read as one
// element. Main thread only.
class ShelfNoticeRow : public QWidget {
    Q_OBJECT
public:
    // The appearance outlives the row.
    explicit ShelfNoticeRow(const AppearanceModel& appearance, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // Takes the font of the appearance's size.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppearanceModel& appearance_;
    QString text_;
};

}  // namespace nimbrel
