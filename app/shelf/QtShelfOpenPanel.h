#pragma once

#include <QPointer>

#include "app/shelf/ShelfOpenPanel.h"

class QFileDialog;

namespace nimbrel {

// The open dialog for existing files, a window above the others, shown without blocking in the home
// folder, its accept button labelled "Add…". Main thread only.
class QtShelfOpenPanel final : public ShelfOpenPanel {
public:
    QtShelfOpenPanel() = default;
    QtShelfOpenPanel(const QtShelfOpenPanel&) = delete;
    QtShelfOpenPanel& operator=(const QtShelfOpenPanel&) = delete;
    ~QtShelfOpenPanel() override;

    void show(Completion completion) override;
    void raise() override;

private:
    QPointer<QFileDialog> dialog_;
};

}  // namespace nimbrel
