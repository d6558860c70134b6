#include "app/lock/LockGlanceView.h"

#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/LockGlassCardSurface.h"
#include "app/lock/LockGlanceCardViews.h"
#include "app/lock/LockScreenContentModel.h"

namespace nimbrel {

namespace {

double padding(LockWidgetLayout::ContentKind kind, LockScreenWidgetSize size) {
    if (kind != LockWidgetLayout::ContentKind::media) return 24;
    return size == LockScreenWidgetSize::compact ? 14 : 16;
}

}  // namespace

LockGlanceView::LockGlanceView(LockGlanceInputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto takesPointer = [this](bool enabled) { setAttribute(Qt::WA_TransparentForMouseEvents, !enabled); };
    takesPointer(inputs_.card.interaction.value());
    observations_.push_back(inputs_.card.interaction.addObserver(takesPointer));
    observations_.push_back(inputs_.content.content().addObserver(
        [this](const std::optional<LockScreenContent>& content) { showContent(content); }));
    observations_.push_back(inputs_.card.appearance.lockScreenWidgetSize().addObserver(
        [this](LockScreenWidgetSize) { rebuild(inputs_.content.content().value()); }));
    rebuild(inputs_.content.content().value());
}

// The card goes first: its views read the environment this view holds.
LockGlanceView::~LockGlanceView() {
    delete surface_;
}

void LockGlanceView::showContent(const std::optional<LockScreenContent>& content) {
    if (!content || shownKind_ != contentKind(content)) {
        rebuild(content);
        return;
    }
    if (const auto* media = std::get_if<LockMediaSnapshot>(&*content)) {
        static_cast<LockMediaCardView*>(body_)->setSnapshot(*media);
    } else if (const auto* timer = std::get_if<LockTimerSnapshot>(&*content)) {
        static_cast<LockTimerCardView*>(body_)->setSnapshot(*timer);
    } else {
        static_cast<LockCalendarCardView*>(body_)->setEvent(std::get<CalendarContent>(*content));
    }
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
    auto* padded = new QWidget;
    padded->setAttribute(Qt::WA_TranslucentBackground, true);
    auto* paddedLayout = new QVBoxLayout(padded);
    const int inset = int(padding(kind, size));
    paddedLayout->setContentsMargins(inset, inset, inset, inset);
    paddedLayout->addWidget(body_);
    surface_ = new LockGlassCardSurface(inputs_.card.appearance, LockWidgetLayout::cornerRadius(size), inputs_.backdrop,
                                        padded, this);
    layout()->addWidget(surface_);
    shownKind_ = kind;
}

}  // namespace nimbrel
