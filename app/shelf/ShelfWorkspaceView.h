#pragma once

#include <vector>

#include <QWidget>

#include "app/shelf/ShelfViewEnvironment.h"
#include "core/concurrency/Subscription.h"

class QLabel;
class QHBoxLayout;

namespace nimbrel {

class ClipboardHistoryView;
class FileShelfView;
class IslandIconButton;
class ShelfDragAllHandle;
class ShelfSectionTab;

// The File Shelf page of the expanded island: the Files and Clipboard tabs with their counts, the
// number of selected files and the shown section's controls in one header (titles left out where the
// page is too narrow), a notice when the last add did not fit, and the shown section below. The shown
// section lives in the navigation model; a shelf that grows while the clipboard shows brings the files
// back into view.
class ShelfWorkspaceView : public QWidget {
    Q_OBJECT
public:
    explicit ShelfWorkspaceView(ShelfViewEnvironment environment, QWidget* parent = nullptr);
    ~ShelfWorkspaceView() override;

    ShelfSectionTab* filesTab() const { return filesTab_; }
    ShelfSectionTab* clipboardTab() const { return clipboardTab_; }
    QLabel* selectionCount() const { return selectionCount_; }
    QLabel* notice() const { return notice_; }
    ShelfDragAllHandle* dragAllHandle() const { return dragAll_; }
    IslandIconButton* addButton() const { return add_; }
    IslandIconButton* clearFilesButton() const { return clearFiles_; }
    IslandIconButton* clearClipboardButton() const { return clearClipboard_; }
    FileShelfView* filesView() const { return files_; }
    ClipboardHistoryView* clipboardView() const { return clipboard_; }
    // The full header (titles and the selection count) fits.
    bool showsFullHeader() const { return fullHeader_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void chooseHeaderForm();
    void select(ShelfSection section);

    ShelfViewEnvironment environment_;
    ShelfSectionTab* filesTab_;
    ShelfSectionTab* clipboardTab_;
    QLabel* selectionCount_;
    ShelfDragAllHandle* dragAll_;
    IslandIconButton* add_;
    IslandIconButton* clearFiles_;
    IslandIconButton* clearClipboard_;
    QHBoxLayout* header_;
    QLabel* notice_;
    FileShelfView* files_;
    ClipboardHistoryView* clipboard_;
    bool fullHeader_ = true;
    int fileCount_ = 0;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
