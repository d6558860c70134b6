#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace nimbrel {

// A settings page's grouped form: sections one under another, each a framed group with an optional
// header, in a vertical scroll area whose content takes the page's width.
class SettingsForm : public QScrollArea {
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // A new section at the end; an empty header gives a section without one.
    QVBoxLayout& addSection(const QString& header = {});

private:
    QVBoxLayout* sections_;
};

}  // namespace nimbrel
