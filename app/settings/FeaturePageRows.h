#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/shell/SettingsBinding.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

// The rows and helpers the feature pages of the settings window share.
namespace nimbrel {

// The first row of a notification page: a switch whose label is the title beside a tinted symbol.
class SettingsKindHeaderRow : public QWidget {
public:
    SettingsKindHeaderRow(const QString& title, const QString& symbol, QColor tint, QWidget* parent = nullptr);
    QCheckBox& toggle() const { return *toggle_; }

private:
    QCheckBox* toggle_;
};

// A switch of an alert cue with a button that plays the cue at once, whatever the switch says.
class SoundOptionRow : public QWidget {
public:
    SoundOptionRow(const QString& title, std::function<void()> preview, QWidget* parent = nullptr);
    QCheckBox& toggle() const { return *toggle_; }
    QToolButton& previewButton() const { return *preview_; }

private:
    QCheckBox* toggle_;
    QToolButton* preview_;
};

// The row an activity page shows while its content source is off: a note and a button.
class SourceOffRow : public QWidget {
public:
    SourceOffRow(const QString& text, const QString& buttonTitle, std::function<void()> action,
                 QWidget* parent = nullptr);
    QPushButton& button() const { return *button_; }

private:
    QPushButton* button_;
};

// A borderless button showing one symbol, with its accessible name and tooltip.
QToolButton* makeSymbolButton(const QString& symbol, const QString& accessibleName, QWidget* parent);
// A label of a symbol beside wrapped plain text in the caption style.
QWidget* makeSymbolNote(const QString& symbol, const QString& text, QWidget* parent);
// The localized duration format filled with the value: "2.5 s".
QString settingsDurationText(double seconds);
// A whole-percent field as a slider's double: a write stores the nearest whole number.
SettingsBinding<double> percentBinding(SettingsBinding<std::int64_t> field);

}  // namespace nimbrel
