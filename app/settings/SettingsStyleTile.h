#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

class QLabel;

namespace nimbrel {

// A selectable tile: a preview 44 points high on a rounded, filled background, ringed in the accent
// colour while selected, above its title (at most two lines). Clicking it runs its action; the tile
// shows the selection it is given and never changes it by itself.
class SettingsStyleTile : public QAbstractButton {
public:
    static constexpr int previewHeight = 44;
    static constexpr double cornerRadius = 12;
    static constexpr double selectionLineWidth = 2;

    SettingsStyleTile(const QString& title, QColor previewBackground, QWidget* preview, std::function<void()> action,
                      QWidget* parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click runs the action only: the caller decides what is selected.
    void nextCheckState() override {}

private:
    void applyTitleLook();

    QColor previewBackground_;
    QWidget* previewFrame_;
    QLabel* title_;
};

}  // namespace nimbrel
