#pragma once

#include <vector>

#include <QWidget>

class QGridLayout;

namespace nimbrel {

// The System page's status metrics in an adaptive grid: as many columns as fit at a least width each,
// spaced apart, the metrics filling them row by row, each as wide as its column.
class SystemMetricGrid final : public QWidget {
    Q_OBJECT
public:
    struct Spacing {
        double minimumColumnWidth;
        double column;
        double row;
    };

    SystemMetricGrid(Spacing spacing, std::vector<QWidget*> metrics, QWidget* parent = nullptr);

    // How many columns of `minimumColumnWidth` fit in `width` with `column` spacing between them: at least
    // one, at most `count`.
    static int columnsFor(double width, const Spacing& spacing, int count);
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int columns);

    Spacing spacing_;
    std::vector<QWidget*> metrics_;
    QGridLayout* layout_;
    int columns_ = 0;
};

}  // namespace nimbrel
