#pragma once

#include <functional>

#include <QWidget>

class QBoxLayout;
class QLabel;

namespace nimbrel {

// Stands in place of a source's switch while the system's own indicators take its alerts: the feature's
// name with its state in this profile, a sentence on what still works, and a button to the alert
// profile. The texts come localized. The name and state share one line where both fit at their natural
// widths with 12 points between them; on a narrower row the state wraps under the name in the caption
// style.
class ManagedSourceAlertSettingsRow final : public QWidget {
public:
    ManagedSourceAlertSettingsRow(const QString& title, const QString& status, const QString& detail,
                                  std::function<void()> reviewIntegration, QWidget* parent = nullptr);

    // Whether the name and state of a row `width` wide share one line.
    static bool fitsOnOneLine(int width, int titleWidth, int statusWidth);
    bool isWide() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);

    QBoxLayout* header_;
    QLabel* title_;
    QLabel* status_;
    QFont statusFont_;
    QFont captionFont_;
    bool wide_ = true;
    bool arranged_ = false;
};

}  // namespace nimbrel
