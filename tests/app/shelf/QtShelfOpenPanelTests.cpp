#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "app/shelf/QtShelfOpenPanel.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// The files a person adds are theirs: the dialog starts in the home folder, wherever the program was
// started from.
TEST(QtShelfOpenPanelTests, OpensInTheHomeFolderNotTheWorkingFolder) {
    testing_support::qtApplication();
    const QTemporaryDir working;
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    QtShelfOpenPanel panel;
    panel.show([](const std::optional<std::vector<std::filesystem::path>>&) {});
    QDir::setCurrent(started);

    QFileDialog* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) shown = dialog;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->directory().absolutePath(), QDir::home().absolutePath());
}

}  // namespace
}  // namespace nimbrel
