#pragma once

#include <vector>

#include <QPixmap>
#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/design/HUDPage.h"
#include "app/shelf/ShelfViewEnvironment.h"
#include "core/concurrency/Subscription.h"

class QLabel;
class QHBoxLayout;

namespace nimbrel {

class ClipboardHistoryView;
class FileShelfView;
class IslandIconButton;
class ShelfDragAllHandle;
class ShelfNoticeRow;
class ShelfSectionTab;

// The File Shelf page of the expanded island: the Files and Clipboard tabs with their counts, the
// number of selected files and the shown section's controls in one header (titles left out where the
// page is too narrow), a notice when the last add did not fit, and the shown section below. The shown
// section lives in the navigation model; a shelf that grows while the clipboard shows brings the files
// back into view. A tab chosen by hand brings its section in at the motion level's pace: the page paints
// a picture of the section fading in, and shows the section itself once the fade ends. (An opacity
// effect on the section would have to paint inside the island's own effect, where Qt has no painter
// for it.)
class ShelfWorkspaceView : public QWidget {
    Q_OBJECT
public:
    explicit ShelfWorkspaceView(ShelfViewEnvironment environment, QWidget* parent = nullptr);
    ~ShelfWorkspaceView() override;

    ShelfSectionTab* filesTab() const { return filesTab_; }
    ShelfSectionTab* clipboardTab() const { return clipboardTab_; }
    QLabel* selectionCount() const { return selectionCount_; }
    ShelfNoticeRow* notice() const { return notice_; }
    ShelfDragAllHandle* dragAllHandle() const { return dragAll_; }
    IslandIconButton* addButton() const { return add_; }
    IslandIconButton* clearFilesButton() const { return clearFiles_; }
    IslandIconButton* clearClipboardButton() const { return clearClipboard_; }
    FileShelfView* filesView() const { return files_; }
    ClipboardHistoryView* clipboardView() const { return clipboard_; }
    // The full header (titles and the selection count) fits.
    bool showsFullHeader() const { return fullHeader_; }
    // How far the shown section has faded in (1 once it stands).
    double sectionOpacity() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void chooseHeaderForm();
    void select(ShelfSection section);
    // Fades the shown section in with the animation.
    void bringInSection(QWidget& section, const MotionAnimation& animation);
    // Ends the fade: the section that was fading in shows itself, if it is still the shown one.
    void settleSection();
    QWidget& sectionView(ShelfSection section) const;

    ShelfViewEnvironment environment_;
    ShelfSectionTab* filesTab_;
    ShelfSectionTab* clipboardTab_;
    QLabel* selectionCount_;
    ShelfDragAllHandle* dragAll_;
    IslandIconButton* add_;
    IslandIconButton* clearFiles_;
    IslandIconButton* clearClipboard_;
    QHBoxLayout* header_;
    ShelfNoticeRow* notice_;
    FileShelfView* files_;
    ClipboardHistoryView* clipboard_;
    bool fullHeader_ = true;
    int fileCount_ = 0;
    ShelfSection shownSection_;
    // The animation of the next section change: a tab's tap sets it, the change takes it.
    MotionAnimation sectionAnimation_;
    AnimatedValue sectionFade_;
    // While a section fades in: the section, hidden in the space it keeps, and its picture.
    QWidget* fadingSection_ = nullptr;
    QPixmap fadingPicture_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
