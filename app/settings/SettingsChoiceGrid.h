#pragma once

#include <QLayout>
#include <QList>

#include "app/settings/SettingsChoiceGridGeometry.h"

namespace nimbrel {

// A layout of equally wide tiles in as many columns as fit (SettingsChoiceGridGeometry); its height
// follows its width. It keeps no measurements between passes.
class SettingsChoiceGrid : public QLayout {
public:
    explicit SettingsChoiceGrid(SettingsChoiceGridGeometry geometry, QWidget* parent = nullptr);
    ~SettingsChoiceGrid() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    std::vector<double> tileHeights(double tileWidth) const;
    // The inner width for an outer width, and back.
    int innerWidth(int width) const;

    SettingsChoiceGridGeometry geometry_;
    QList<QLayoutItem*> items_;
};

}  // namespace nimbrel
