/*
 * Builds the shelf page once and then keeps it in step with the models through one method, follow,
 * which rereads their current values when an observed one changes. The shown section comes from
 * the navigation model; shownSection_ remembers the last one so that a change can be noticed. A
 * tab's click goes through select, which lends its animation to that one change and takes it back.
 * A fade runs from bringInSection through paintEvent to settleSection, and fadingSection_ tells
 * the other methods that it is under way.
 */
#include "app/shelf/ShelfWorkspaceView.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/IslandIconButton.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/ClipboardHistoryView.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/FileShelfView.h"
#include "app/shelf/ShelfDragAllHandle.h"
#include "app/shelf/ShelfNoticeRow.h"
#include "app/shelf/ShelfSectionTab.h"

namespace nimbrel {
namespace {

namespace WorkspacePresentation = ShelfWorkspacePresentation;

QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setLabelColor(QLabel& label, const RGBAColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label.setPalette(palette);
}

// A layout gives a hidden widget no room unless its size policy retains its size. A fading section
// needs that room, since its picture is painted there; afterwards the flag must go, or the section
// left behind would keep an empty area.
void keepSpaceWhileHidden(QWidget& widget, bool keeps) {
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(keeps);
    widget.setSizePolicy(policy);
}

// The space between the header's items is 7 points scaled; before the controls at least 8 points.
constexpr double headerSpacing = 7;
// Not scaled, unlike the spacing. The constructor lays it out and chooseHeaderForm adds it up, so
// both uses must change together.
constexpr double controlsGap = 8;

}  // namespace

ShelfWorkspaceView::ShelfWorkspaceView(ShelfViewEnvironment environment, QWidget* parent)
    : QWidget(parent),
      environment_(std::move(environment)),
      shownSection_(environment_.navigation.selectedShelfSection().value()),
      sectionFade_(environment_.frames, 1) {
    using NimbrelLocalization::text;
    const AppearanceModel& appearance = environment_.appearance;
    // Meeting the target is not enough to end the fade: an animation that swings past 1 meets it
    // while still moving, so the velocity must be zero too.
    sectionFade_.setChangeHandler([this](double value) {
        if (value == sectionFade_.target() && sectionFade_.velocity() == 0) {
            settleSection();
        } else if (fadingSection_ != nullptr) {
            update(fadingSection_->geometry());
        }
    });
    filesTab_ = new ShelfSectionTab(appearance, environment_.frames, this);
    clipboardTab_ = new ShelfSectionTab(appearance, environment_.frames, this);
    selectionCount_ = plainLabel(this);
    setLabelColor(*selectionCount_, DesignTokens::textTertiary);
    dragAll_ = new ShelfDragAllHandle(appearance, environment_.fileHub, this);
    add_ = new IslandIconButton(appearance, environment_.frames, QStringLiteral("plus"), text("Add files or folders"),
                                false, this);
    clearFiles_ =
        new IslandIconButton(appearance, environment_.frames, QStringLiteral("trash"), text("Clear"), false, this);
    clearClipboard_ =
        new IslandIconButton(appearance, environment_.frames, QStringLiteral("trash"), text("Clear"), false, this);
    notice_ = new ShelfNoticeRow(appearance, this);
    files_ = new FileShelfView(environment_, this);
    clipboard_ = new ClipboardHistoryView(environment_, this);

    header_ = new QHBoxLayout;
    header_->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : std::initializer_list<QWidget*>{filesTab_, clipboardTab_, selectionCount_}) {
        header_->addWidget(item, 0, Qt::AlignVCenter);
    }
    header_->addStretch(1);
    header_->addSpacing(static_cast<int>(controlsGap));
    for (QWidget* item : std::initializer_list<QWidget*>{dragAll_, add_, clearFiles_, clearClipboard_}) {
        header_->addWidget(item, 0, Qt::AlignVCenter);
    }
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(header_);
    page->addWidget(notice_);
    page->addWidget(files_);
    page->addWidget(clipboard_);

    connect(filesTab_, &QAbstractButton::clicked, this, [this] { select(ShelfSection::files); });
    connect(clipboardTab_, &QAbstractButton::clicked, this, [this] { select(ShelfSection::clipboard); });
    connect(add_, &QAbstractButton::clicked, this, [this] { environment_.fileHub.addFromOpenPanel(); });
    connect(clearFiles_, &QAbstractButton::clicked, this, [this] { environment_.fileHub.clear(); });
    connect(clearClipboard_, &QAbstractButton::clicked, this, [this] { environment_.clipboardHub.clear(); });

    fileCount_ = static_cast<int>(environment_.fileHub.items().value().size());
    const auto refresh = [this](const auto&) { follow(); };
    // Growth is judged against the count of the previous notification, for example 2 files and
    // then 3. The new count is stored before the section is selected, so a notification arriving
    // during that call compares with the current number.
    observations_.push_back(environment_.fileHub.items().addObserver([this](const auto& items) {
        const int count = static_cast<int>(items.size());
        const bool growth = WorkspacePresentation::showsFilesAfterGrowth(
            environment_.navigation.selectedShelfSection().value(), fileCount_, count);
        fileCount_ = count;
        if (growth) environment_.navigation.selectShelfSection(ShelfSection::files);
        follow();
    }));
    observations_.push_back(environment_.fileHub.selectedIDs().addObserver(refresh));
    observations_.push_back(environment_.fileHub.lastAddResult().addObserver(refresh));
    observations_.push_back(environment_.clipboardHub.items().addObserver(refresh));
    observations_.push_back(environment_.navigation.selectedShelfSection().addObserver(refresh));
    observations_.push_back(appearance.accentColor().addObserver(refresh));
    observations_.push_back(appearance.sizeScale().addObserver(refresh));
    follow();
}

// observations_ is the last field declared and so the first destroyed: the subscriptions go before
// the fields that follow uses.
ShelfWorkspaceView::~ShelfWorkspaceView() = default;

// The animation is set only for the length of the call: follow reads it when the navigation model
// notifies its observers, which has to happen before selectShelfSection returns. The reset keeps a
// later change, such as one caused by added files, from using it.
void ShelfWorkspaceView::select(ShelfSection section) {
    // The navigation model writes nothing for the section already shown.
    if (section == environment_.navigation.selectedShelfSection().value()) return;
    sectionAnimation_ = MotionTokens::forBehavior(MotionTokens::peek, environment_.appearance.motionBehavior());
    environment_.navigation.selectShelfSection(section);
    sectionAnimation_ = MotionAnimation::none();
}

QWidget& ShelfWorkspaceView::sectionView(ShelfSection section) const {
    if (section == ShelfSection::files) return *files_;
    return *clipboard_;
}

// Does nothing when no fade is running. The field is cleared first, so that code run by the steps
// below sees the fade as over. If the clipboard is chosen while the files fade in, shownSection_
// is already the clipboard here, and files_ stays hidden.
void ShelfWorkspaceView::settleSection() {
    if (fadingSection_ == nullptr) return;
    QWidget& section = *std::exchange(fadingSection_, nullptr);
    fadingPicture_ = QPixmap();
    keepSpaceWhileHidden(section, false);
    section.setVisible(&section == &sectionView(shownSection_));
    update(section.geometry());
}

// Without a fading section the answer is 1, because sectionFade_ may still rest at 0 after a
// change without animation. The clamp turns an overshoot such as 1.04 into 1.
double ShelfWorkspaceView::sectionOpacity() const {
    return fadingSection_ != nullptr ? std::clamp(sectionFade_.value(), 0.0, 1.0) : 1;
}

// Expects the section to be visible and shownSection_ to name it, as follow arranges. The earlier
// fade is settled first, since its section may still reserve space and shift the layout the
// picture is taken from.
void ShelfWorkspaceView::bringInSection(QWidget& section, const MotionAnimation& animation) {
    // The section that was fading in stands at once.
    sectionFade_.animateTo(0, MotionAnimation::none());
    settleSection();
    if (animation == MotionAnimation::none()) return;
    // The picture is taken with the section in its place; the section then hides in the space it keeps.
    keepSpaceWhileHidden(section, true);
    // Qt normally carries out layout changes later, from the event loop; activating now gives the
    // section its real geometry before grab renders it.
    layout()->activate();
    fadingPicture_ = section.grab();
    // Set before the fade starts, because the change handler needs it: an animation that ends at
    // once can then settle the section straight away.
    fadingSection_ = &section;
    section.hide();
    sectionFade_.animateTo(1, animation);
    update(section.geometry());
}

// The picture lies on the page itself, beneath the child widgets, and is uncovered because the
// section is hidden. Its position is read at each paint, so it moves with the layout.
void ShelfWorkspaceView::paintEvent(QPaintEvent*) {
    if (fadingSection_ == nullptr) return;
    QPainter painter(this);
    painter.setOpacity(sectionOpacity());
    painter.drawPixmap(fadingSection_->geometry().topLeft(), fadingPicture_);
}

// May run in the middle of a fade, since it derives the page from current values. The controls'
// visibility, the label's font and the header's spacing must be set before chooseHeaderForm, which
// measures with them.
void ShelfWorkspaceView::follow() {
    const AppearanceModel& appearance = environment_.appearance;
    const double f = contentScale(appearance.sizeScale().value());
    const ShelfSection shown = environment_.navigation.selectedShelfSection().value();
    const int fileCount = static_cast<int>(environment_.fileHub.items().value().size());
    const int clipboardCount = static_cast<int>(environment_.clipboardHub.items().value().size());
    const RGBAColor accent = appearance.accentColor().value();
    const MotionAnimation animation = shown != shownSection_ ? sectionAnimation_ : MotionAnimation::none();
    filesTab_->setLook(WorkspacePresentation::tab(ShelfSection::files, shown, fileCount, accent), animation);
    clipboardTab_->setLook(WorkspacePresentation::tab(ShelfSection::clipboard, shown, clipboardCount, accent),
                           animation);

    const std::vector<ShelfHeaderControl> controls = WorkspacePresentation::controls(shown, fileCount, clipboardCount);
    const auto shows = [&controls](ShelfHeaderControl control) {
        return std::find(controls.begin(), controls.end(), control) != controls.end();
    };
    dragAll_->setVisible(shows(ShelfHeaderControl::dragAll));
    add_->setVisible(shows(ShelfHeaderControl::addFiles));
    clearFiles_->setVisible(shows(ShelfHeaderControl::clearFiles));
    clearClipboard_->setVisible(shows(ShelfHeaderControl::clearClipboard));

    const std::optional<FileShelfAddResult>& result = environment_.fileHub.lastAddResult().value();
    const std::optional<QString> noticeText =
        shown == ShelfSection::files && result
            ? WorkspacePresentation::capacityNotice(result->overflowCount, result->displacedCount)
            : std::nullopt;
    notice_->setVisible(noticeText.has_value());
    notice_->setText(noticeText.value_or(QString()));
    notice_->refresh();

    // A section that fades in shows itself once the fade ends.
    files_->setVisible(shown == ShelfSection::files && fadingSection_ != files_);
    clipboard_->setVisible(shown == ShelfSection::clipboard && fadingSection_ != clipboard_);
    // shownSection_ is updated before the call, because settleSection compares the section of an
    // earlier fade with it.
    if (shown != shownSection_) {
        shownSection_ = shown;
        bringInSection(sectionView(shown), animation);
    }
    selectionCount_->setFont(scaledFont(appearance, 10, QFont::Medium));
    header_->setSpacing(static_cast<int>(std::lround(headerSpacing * f)));
    if (auto* page = qobject_cast<QVBoxLayout*>(layout())) page->setSpacing(static_cast<int>(std::lround(10 * f)));
    chooseHeaderForm();
}

// The full form is measured even while the short one is shown, so the choice does not depend on
// the present form and cannot flip back and forth. With spacing 7, tabs of 80 and 100, a count of
// 55 and three controls of 28, it needs 80 + 7 + 100 + 8 = 195, then 62 and 3 * 35 = 105 more:
// 362. A page 361 wide drops the titles.
void ShelfWorkspaceView::chooseHeaderForm() {
    const ShelfSection shown = environment_.navigation.selectedShelfSection().value();
    const int selected = static_cast<int>(environment_.fileHub.selectedIDs().value().size());
    const std::optional<QString> fullCount = WorkspacePresentation::selectionCount(shown, true, selected);
    // The full form's width: both titled tabs, the count, the gap and the shown controls.
    const double spacing = header_->spacing();
    double full = filesTab_->widthShowingTitle(true) + spacing + clipboardTab_->widthShowingTitle(true) + controlsGap;
    if (fullCount) full += spacing + QFontMetricsF(selectionCount_->font()).horizontalAdvance(*fullCount);
    for (QWidget* control : std::initializer_list<QWidget*>{dragAll_, add_, clearFiles_, clearClipboard_}) {
        // isHidden concerns the control itself; isVisible would also be false while the page is
        // not on screen, and the controls would be missing from the sum.
        if (!control->isHidden()) full += spacing + control->sizeHint().width();
    }
    fullHeader_ = width() <= 0 || full <= width();
    filesTab_->setShowsTitle(fullHeader_);
    clipboardTab_->setShowsTitle(fullHeader_);
    const std::optional<QString> count = WorkspacePresentation::selectionCount(shown, fullHeader_, selected);
    selectionCount_->setVisible(count.has_value());
    selectionCount_->setText(count.value_or(QString()));
}

void ShelfWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseHeaderForm();
}

}  // namespace nimbrel
