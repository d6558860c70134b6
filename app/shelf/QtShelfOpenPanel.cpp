/*
 * Runs a file dialog without blocking and reports its outcome through the completion: nullopt when
 * it is cancelled, else the local paths picked. The dialog deletes itself when it closes, and the
 * guarded pointer to it then turns null, which raise() and the destructor rely on.
 */
#include "app/shelf/QtShelfOpenPanel.h"

#include <utility>

#include <QDir>
#include <QFileDialog>
#include <QUrl>

#include "app/design/NimbrelLocalization.h"
#include "platform/shelf/LocalFileURL.h"

namespace nimbrel {

QtShelfOpenPanel::~QtShelfOpenPanel() {
    delete dialog_.data();
}

void QtShelfOpenPanel::show(Completion completion) {
    auto* dialog = new QFileDialog;
    dialog_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setDirectory(QDir::home());
    dialog->setLabelText(QFileDialog::Accept, NimbrelLocalization::text("Add…"));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion = std::move(completion)](int result) {
        if (result != QDialog::Accepted) {
            completion(std::nullopt);
            return;
        }
        std::vector<std::filesystem::path> picked;
        // URLs that give no local path are left out, so an accepted dialog can still yield an
        // empty list, which is not the same as a cancel.
        for (const QUrl& url : dialog->selectedUrls()) {
            if (auto file = LocalFileURL::path(url)) {
                picked.push_back(std::move(*file));
            }
        }
        completion(std::move(picked));
    });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

void QtShelfOpenPanel::raise() {
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
    }
}

}  // namespace nimbrel
