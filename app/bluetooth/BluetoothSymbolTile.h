#pragma once

#include <memory>

#include <QString>
#include <QWidget>

namespace nimbrel {

class AnimatedValue;
class AppearanceModel;
class FrameClock;

// A device's symbol on a faint circle, the tile of a device the program has no picture of. With full
// motion and a frame clock the symbol materialises: it rises 3 points from 0.86 of its size and 0.55
// opacity to its place on the expanding spring; otherwise it stands in place from the first frame.
class BluetoothSymbolTile : public QWidget {
    Q_OBJECT
public:
    BluetoothSymbolTile(const AppearanceModel& appearance, FrameClock* frames, const QString& symbol, double side,
                        double symbolSize, QWidget* parent = nullptr);
    ~BluetoothSymbolTile() override;

    // How far the symbol has materialised: 0 at the start of the effect, 1 in place.
    double materialized() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const AppearanceModel& appearance_;
    QString symbol_;
    double symbolSize_;
    std::unique_ptr<AnimatedValue> materialized_;
    bool shown_ = false;
};

}  // namespace nimbrel
