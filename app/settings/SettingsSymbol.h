#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace nimbrel {

// One symbol of the catalogue beside text of `fontSize` points, in `color`.
class SettingsSymbol : public QWidget {
public:
    SettingsSymbol(const QString& name, double fontSize, QColor color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QColor color_;
};

}  // namespace nimbrel
