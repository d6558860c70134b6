#pragma once

#include <QWidget>

class QLabel;

namespace nimbrel {

// The placeholder of a search that finds no tab: "No Results for “…”" with the search text, and a hint.
class SettingsNoResultsView final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsNoResultsView(QWidget* parent = nullptr);

    // The search text, shown as plain text.
    void setQuery(const QString& query);

private:
    QLabel* title_;
};

}  // namespace nimbrel
