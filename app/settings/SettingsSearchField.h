#pragma once

#include <QLineEdit>

namespace nimbrel {

// The settings window's search field. Escape empties a field that holds text; on an empty field it goes
// on to the window, which closes, as it would from any other control.
class SettingsSearchField final : public QLineEdit {
    Q_OBJECT
public:
    explicit SettingsSearchField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace nimbrel
