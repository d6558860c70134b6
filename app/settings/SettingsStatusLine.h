#pragma once

#include <QWidget>

#include "app/settings/SourcesPagePresentation.h"

class QHBoxLayout;
class QLabel;

namespace nimbrel {

class SettingsSymbol;

// A status line: a symbol and a text that wraps onto further lines, both in the status's tone.
class SettingsStatusLine final : public QWidget {
public:
    explicit SettingsStatusLine(QWidget* parent = nullptr);

    // Shows the label; with `caption`, in the caption font.
    void setStatus(const SettingsStatusLabel& label, bool caption = false);
    QString text() const;

private:
    QHBoxLayout* layout_;
    SettingsSymbol* symbol_ = nullptr;
    QLabel* text_;
};

}  // namespace nimbrel
