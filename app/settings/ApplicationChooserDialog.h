#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "app/settings/DisplaySettingsPresentation.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace nimbrel {

// The chooser of the Displays page's "Add applications…": the installed applications with their names
// and icons, narrowed by a search field, each with a check box; "Add…" is enabled while one is checked.
// Names are shown as plain text. Main thread only.
class ApplicationChooserDialog final : public QDialog {
public:
    // `applications` in the order they are listed.
    explicit ApplicationChooserDialog(const std::vector<HiddenApplicationPresentation>& applications,
                                      QWidget* parent = nullptr);

    // The identifiers checked, in list order; checked applications the search hides count too.
    std::vector<std::string> chosen() const;
    // Lists only the applications whose names hold the text, ignoring letter case.
    void search(const QString& text);

    // Runs the chooser modally; the identifiers chosen, none when it was cancelled.
    static std::vector<std::string> choose(const std::vector<HiddenApplicationPresentation>& applications,
                                           QWidget* parent = nullptr);

private:
    QLineEdit* search_;
    QListWidget* list_;
    QPushButton* add_;
};

}  // namespace nimbrel
