/*
 * Shows one card for the content model's value and cross-fades when the kind of content changes. A
 * value of the shown kind goes into the existing body; another kind moves the shown surface to
 * leaving_, builds the next one and runs progress_ from 0 to 1, which sets both opacities. Apart
 * from that, the view reads the wallpaper beneath its window, paints it under the card and tells
 * the card's surface through showsWallpaper_ whether there is one.
 */
#include "app/lock/LockGlanceView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/LockGlassCardSurface.h"
#include "app/design/MotionTokens.h"
#include "app/lock/LockGlanceCardViews.h"
#include "app/lock/LockScreenContentModel.h"

namespace nimbrel {

namespace {

constexpr MotionAnimation kindChange = MotionAnimation::easeOut(0.2);

double padding(LockWidgetLayout::ContentKind kind, LockScreenWidgetSize size) {
    if (kind != LockWidgetLayout::ContentKind::media) return 24;
    return size == LockScreenWidgetSize::compact ? 14 : 16;
}

void setOpacity(QWidget* widget, double opacity) {
    if (!widget) return;
    if (opacity >= 1) {
        // At full opacity the effect is removed, which also deletes it, so a settled card is
        // painted directly instead of through an offscreen image.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect;
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

}  // namespace

LockGlassCardSurface* makeLockCardSurface(const AppearanceModel& appearance, LockScreenWidgetSize size,
                                          LockCardShadow shadow, QWidget* body, int inset,
                                          std::optional<ObservableReader<bool>> backdrop, QWidget* parent) {
    auto* padded = new QWidget;
    padded->setAttribute(Qt::WA_TranslucentBackground, true);
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(inset, inset, inset, inset);
    // The layout makes `body` a child of the padded widget, so the two are deleted together.
    paddedLayout->addWidget(body);
    return new LockGlassCardSurface(appearance, LockWidgetLayout::cornerRadius(size), shadow, padded,
                                    std::move(backdrop), parent);
}

// The progress starts at 1, the settled state, so the first card appears without a fade.
LockGlanceView::LockGlanceView(LockGlanceInputs inputs, QWidget* parent)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      progress_(inputs_.card.frames, 1),
      wallpaperSource_([this] { readWallpaper(); }) {
    setAttribute(Qt::WA_TranslucentBackground, true);
    progress_.setChangeHandler([this](double progress) { applyProgress(progress); });
    const auto takesPointer = [this](bool enabled) { setAttribute(Qt::WA_TransparentForMouseEvents, !enabled); };
    takesPointer(inputs_.card.interaction.value());
    observations_.push_back(inputs_.card.interaction.addObserver(takesPointer));
    observations_.push_back(inputs_.content.content().addObserver(
        [this](const std::optional<LockScreenContent>& content) { showContent(content); }));
    // Corners and padding are fixed when a card is built, so a new size needs a new card.
    observations_.push_back(inputs_.card.appearance.lockScreenWidgetSize().addObserver(
        [this](LockScreenWidgetSize) { rebuild(inputs_.content.content().value()); }));
    rebuild(inputs_.content.content().value());
}

// The cards go first: their views read the environment this view holds.
LockGlanceView::~LockGlanceView() {
    // Left to QWidget's destructor, the cards would be deleted only after this class's members,
    // showsWallpaper_ among them.
    delete leaving_;
    delete surface_;
}

void LockGlanceView::resizeEvent(QResizeEvent*) {
    for (QWidget* card : {static_cast<QWidget*>(surface_), leaving_}) {
        if (card) card->setGeometry(rect());
    }
    readWallpaper();
}

void LockGlanceView::showEvent(QShowEvent*) {
    // Qt keeps a filter once per object, so showing the view repeatedly does not stack it.
    if (window() != this) window()->installEventFilter(this);
    readWallpaper();
}

bool LockGlanceView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Move) readWallpaper();
    // The view only listens; the window still handles the event itself.
    return false;
}

void LockGlanceView::readWallpaper() {
    // Unlike winId(), this does not create a native window; it is 0 while there is none.
    const WId window = this->window()->internalWinId();
    QImage wallpaper = isVisible() && window != 0 ? wallpaperSource_.beneath(static_cast<std::uint32_t>(window))
                                                  : QImage();
    // Counts the image in device pixels: at a ratio of 2, 800 pixels cover 400 points.
    wallpaper.setDevicePixelRatio(devicePixelRatioF());
    // Going from no wallpaper to none changes nothing, so the repaint is spared.
    if (wallpaper.isNull() && wallpaper_.isNull()) return;
    wallpaper_ = std::move(wallpaper);
    showsWallpaper_.set(!wallpaper_.isNull());
    update();
}

void LockGlanceView::paintEvent(QPaintEvent*) {
    if (wallpaper_.isNull()) return;
    QPainter painter(this);
    // The image begins at the window's corner, so a view at (20, 10) draws it from (-20, -10).
    painter.drawImage(QPointF(-mapTo(window(), QPoint(0, 0))), wallpaper_);
}

void LockGlanceView::showContent(const std::optional<LockScreenContent>& content) {
    const std::optional<LockWidgetLayout::ContentKind> kind = content ? std::optional(contentKind(content))
                                                                      : std::nullopt;
    if (kind != shownKind_) {
        changeKind(content);
        return;
    }
    if (!content) return;
    if (const auto* media = std::get_if<LockMediaSnapshot>(&*content)) {
        // The casts here rely on rebuild setting body_ and shownKind_ together from the same
        // content.
        static_cast<LockMediaCardView*>(body_)->setSnapshot(*media);
    } else if (const auto* timer = std::get_if<LockTimerSnapshot>(&*content)) {
        static_cast<LockTimerCardView*>(body_)->setSnapshot(*timer);
    } else {
        static_cast<LockCalendarCardView*>(body_)->setEvent(std::get<CalendarContent>(*content));
    }
}

void LockGlanceView::changeKind(const std::optional<LockScreenContent>& content) {
    // A change during a running fade drops the card still leaving, so there are never more than
    // two.
    dropLeavingCard();
    leaving_ = surface_;
    // Cleared before rebuild, which deletes whatever surface_ points to.
    surface_ = nullptr;
    rebuild(content);
    // The value rests at 1 after the last change, so it goes back to 0 before the fade starts.
    progress_.animateTo(0, MotionAnimation::none());
    progress_.animateTo(1, MotionTokens::forBehavior(kindChange, inputs_.card.appearance.motionBehavior()));
}

void LockGlanceView::applyProgress(double progress) {
    if (progress >= 1) dropLeavingCard();
    // At a progress of 0.25 the old card stands at 0.75 and the new one at 0.25. Either may be
    // null, which setOpacity accepts.
    setOpacity(leaving_, 1 - progress);
    setOpacity(surface_, progress);
}

void LockGlanceView::dropLeavingCard() {
    delete leaving_;
    leaving_ = nullptr;
}

void LockGlanceView::rebuild(const std::optional<LockScreenContent>& content) {
    delete surface_;
    surface_ = nullptr;
    body_ = nullptr;
    shownKind_.reset();
    if (!content) return;
    const LockWidgetLayout::ContentKind kind = contentKind(content);
    if (const auto* media = std::get_if<LockMediaSnapshot>(&*content)) {
        body_ = new LockMediaCardView(inputs_.card, *media);
    } else if (const auto* timer = std::get_if<LockTimerSnapshot>(&*content)) {
        body_ = new LockTimerCardView(*timer);
    } else {
        body_ = new LockCalendarCardView(std::get<CalendarContent>(*content));
    }
    const LockScreenWidgetSize size = inputs_.card.appearance.lockScreenWidgetSize().value();
    surface_ = makeLockCardSurface(inputs_.card.appearance, size, LockCardShadow::none, body_, int(padding(kind, size)),
                                   ObservableReader(showsWallpaper_), this);
    surface_->setGeometry(rect());
    // A card rebuilt for a new size in the middle of a fade takes up the fade where it stands.
    setOpacity(surface_, progress_.value());
    // A child added to a parent that is already visible stays hidden until it is shown.
    surface_->show();
    shownKind_ = kind;
}

}  // namespace nimbrel
