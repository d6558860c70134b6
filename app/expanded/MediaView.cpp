#include "app/expanded/MediaView.h"

#include <cmath>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/MarqueeText.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/expanded/ContentScale.h"
#include "app/expanded/MediaArtworkView.h"
#include "app/expanded/MediaCardAccessibility.h"
#include "app/expanded/MediaElidedLabel.h"
#include "app/expanded/MediaFeedbackLineView.h"
#include "app/expanded/MediaPositionRowView.h"
#include "app/expanded/MediaTransportButton.h"
#include "app/expanded/PlayingIndicatorBars.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/MediaHub.h"

namespace nimbrel {
namespace {

constexpr int indicatorCount = 5;

int points(double length) {
    return static_cast<int>(std::lround(length));
}

QLabel* plainLabel(const QString& text, const QFont& font, const RGBAColor& color, QWidget* parent) {
    auto* label = new MediaElidedLabel(text, font, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
    return label;
}

QBoxLayout* bareLayout(QBoxLayout* layout, double spacing) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(points(spacing));
    return layout;
}

}  // namespace

MediaView::MediaView(const ModuleViewEnvironment& environment, const MediaContent& content, ModuleVariant variant,
                     MediaCardStyle style, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      content_(content),
      layout_(MediaCardPresentation::layout(variant, style)) {
    installMediaCardAccessibility();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
    if (const MediaHub* hub = environment_.mediaHub) {
        observations_.push_back(hub->content().addObserver([this](const auto&) { rebuild(); }));
        observations_.push_back(hub->artworkTrackKey().addObserver([this](const auto&) { rebuild(); }));
        observations_.push_back(hub->artwork().addObserver([this](const auto&) { rebuild(); }));
        observations_.push_back(hub->artworkAccentColor().addObserver([this](const auto&) { rebuild(); }));
        observations_.push_back(hub->actionPhase().addObserver([this](const MediaHub::ActionPhase& phase) {
            if (feedback_ != nullptr) feedback_->setPhase(phase);
        }));
    }
}

const MediaContent& MediaView::shownTrack() const {
    static const std::optional<MediaContent> none;
    return MediaCardPresentation::shownTrack(
        environment_.mediaHub != nullptr ? environment_.mediaHub->content().value() : none, content_);
}

RGBAColor MediaView::cardTint() const {
    std::optional<RGBAColor> accent;
    if (environment_.mediaHub != nullptr) {
        if (const auto& color = environment_.mediaHub->artworkAccentColor().value()) {
            accent = RGBAColor{color->redF(), color->greenF(), color->blueF(), color->alphaF()};
        }
    }
    return MediaCardPresentation::tint(accent, environment_.appearance.accentColor());
}

void MediaView::perform(const HUDActionKind& command) const {
    if (environment_.dispatcher != nullptr) environment_.dispatcher->perform({"media.card", command, false});
}

void MediaView::rebuild() {
    bars_ = nullptr;
    positionRow_ = nullptr;
    feedback_ = nullptr;
    slots_.clear();
    QWidget* next = layout_ == MediaCardLayout::row ? buildRow()
                    : layout_ == MediaCardLayout::duo ? buildDuo()
                                                      : buildFull();
    if (body_ != nullptr) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = next;
    this->QWidget::layout()->addWidget(body_);
    body_->show();
    setAccessibleName(NimbrelLocalization::text("Now Playing"));
    const QString value =
        layout_ == MediaCardLayout::full ? QString() : MediaCardPresentation::accessibilityValue(shownTrack());
    if (value != accessibleValue_) {
        accessibleValue_ = value;
        QAccessibleValueChangeEvent event(this, accessibleValue_);
        QAccessible::updateAccessibility(&event);
    }
}

QWidget* MediaView::artwork(double side, double cornerRadius, QWidget* parent) const {
    std::optional<QImage> image;
    if (environment_.mediaHub != nullptr) image = environment_.mediaHub->artwork().value();
    return new MediaArtworkView(std::move(image), side, cornerRadius, parent);
}

QWidget* MediaView::buildRow() {
    const MediaContent& track = shownTrack();
    auto* row = new QWidget(this);
    auto* line = bareLayout(new QHBoxLayout(row), 9);
    line->addStretch(1);
    line->addSpacing(10);
    line->addWidget(artwork(26, 6, row));
    auto* titles = new QWidget(row);
    auto* column = bareLayout(new QVBoxLayout(titles), 1);
    column->addWidget(plainLabel(QString::fromStdString(track.title), systemFont(12.5, QFont::DemiBold),
                                 DesignTokens::textPrimary, titles));
    if (!track.artist.empty()) {
        column->addWidget(plainLabel(QString::fromStdString(track.artist), systemFont(10.5, QFont::Normal),
                                     DesignTokens::textSecondary, titles));
    }
    line->addWidget(titles, 1);
    if (MediaCardPresentation::isPlaying(track)) {
        line->addSpacing(2);
        bars_ = new PlayingIndicatorBars(environment_.appearance, *environment_.continuousClock, true, indicatorCount,
                                         0.78, DesignTokens::textPrimary, row);
        line->addWidget(bars_);
    }
    line->addSpacing(10);
    line->addStretch(1);
    return row;
}

QWidget* MediaView::buildFull() {
    const MediaContent& track = shownTrack();
    const double m = mediaScale(environment_.appearance.sizeScale().value());
    auto* card = new QWidget(this);
    auto* stack = bareLayout(new QVBoxLayout(card), 0);

    auto* head = new QWidget(card);
    auto* headLine = bareLayout(new QHBoxLayout(head), 14 * m);
    headLine->addWidget(artwork(54 * m, 9 * m, head), 0, Qt::AlignBottom);
    auto* titles = new QWidget(head);
    auto* column = bareLayout(new QVBoxLayout(titles), 2);
    const QString title = QString::fromStdString(track.title);
    const QFont titleFont = scaledMediaFont(environment_.appearance, 13, QFont::DemiBold);
    if (track.isFavorited) {
        auto* titleLine = new QWidget(titles);
        auto* titleRow = bareLayout(new QHBoxLayout(titleLine), 6 * m);
        titleRow->addWidget(plainLabel(title, titleFont, DesignTokens::textPrimary, titleLine));
        const MediaFavoriteLook heart = MediaCardPresentation::favorite(*track.isFavorited, cardTint());
        MediaTransportSlot slot{heart.symbol, heart.label, 11.5 * m, 28 * m, heart.tint, 1, heart.accessibleValue,
                                *track.isFavorited, HUDActionKind::mediaToggleFavorite(), true};
        auto* button = new MediaTransportButton(environment_.appearance, *environment_.frames, slot, titleLine);
        connect(button, &QAbstractButton::clicked, this, [this] { perform(HUDActionKind::mediaToggleFavorite()); });
        titleRow->addWidget(button);
        titleRow->addStretch(1);
        column->addWidget(titleLine);
    } else {
        column->addWidget(new MarqueeText(environment_.appearance, *environment_.wallClock, title, titleFont,
                                          DesignTokens::textPrimary, titles));
    }
    if (!track.artist.empty()) {
        column->addWidget(new MarqueeText(environment_.appearance, *environment_.wallClock,
                                          QString::fromStdString(track.artist),
                                          scaledMediaFont(environment_.appearance, 10.5, QFont::Normal),
                                          DesignTokens::textSecondary, titles));
    }
    headLine->addWidget(titles, 1, Qt::AlignBottom);
    headLine->addSpacing(points(8 * m));
    if (MediaCardPresentation::isPlaying(track)) {
        bars_ = new PlayingIndicatorBars(environment_.appearance, *environment_.continuousClock, true, indicatorCount,
                                         m, cardTint(), head);
        headLine->addWidget(bars_, 0, Qt::AlignVCenter);
        headLine->addSpacing(points(3 * m));
    }
    head->setFixedHeight(points(54 * m));
    stack->addWidget(head);

    if (QWidget* row = position(11, card)) {
        stack->addSpacing(points(12 * m));
        stack->addWidget(row);
    }
    // The feedback line lies over the top of the transport row's padding, across the card's width.
    auto* controls = new QWidget(card);
    auto* layers = new QStackedLayout(controls);
    layers->setStackingMode(QStackedLayout::StackAll);
    auto* buttons = new QWidget(controls);
    auto* buttonsStack = bareLayout(new QVBoxLayout(buttons), 0);
    buttonsStack->addSpacing(points(10 * m));
    buttonsStack->addWidget(transport(MediaCardPresentation::transportRow(track, m), 270 * m, 44 * m, buttons));
    auto* line = new QWidget(controls);
    auto* lineStack = bareLayout(new QVBoxLayout(line), 0);
    feedback_ = new MediaFeedbackLineView(environment_.appearance, line);
    lineStack->addWidget(feedback_);
    lineStack->addStretch(1);
    line->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    layers->addWidget(buttons);
    layers->addWidget(line);
    stack->addWidget(controls);
    if (environment_.mediaHub != nullptr) feedback_->setPhase(environment_.mediaHub->actionPhase().value());
    return card;
}

QWidget* MediaView::buildDuo() {
    const MediaContent& track = shownTrack();
    const double m = mediaScale(environment_.appearance.sizeScale().value());
    auto* card = new QWidget(this);
    auto* stack = bareLayout(new QVBoxLayout(card), 7 * m);
    auto* head = new QWidget(card);
    auto* headLine = bareLayout(new QHBoxLayout(head), 10 * m);
    headLine->addWidget(artwork(44 * m, 9 * m, head));
    auto* titles = new QWidget(head);
    auto* column = bareLayout(new QVBoxLayout(titles), 2 * m);
    auto* title = new MarqueeText(environment_.appearance, *environment_.wallClock, MediaCardPresentation::duoTitle(track),
                                  scaledMediaFont(environment_.appearance, 12.5, QFont::DemiBold),
                                  DesignTokens::textPrimary, titles);
    title->setFixedHeight(points(16 * m));
    column->addWidget(title);
    if (!track.artist.empty()) {
        auto* artist = new MarqueeText(environment_.appearance, *environment_.wallClock,
                                       QString::fromStdString(track.artist),
                                       scaledMediaFont(environment_.appearance, 10.5, QFont::Normal),
                                       DesignTokens::textSecondary, titles);
        artist->setFixedHeight(points(14 * m));
        column->addWidget(artist);
    }
    headLine->addWidget(titles, 1);
    stack->addWidget(head);
    if (QWidget* row = position(0, card)) stack->addWidget(row);
    stack->addWidget(transport(MediaCardPresentation::duoTransport(track, m), 0, 40 * m, card));
    return card;
}

QWidget* MediaView::position(double inset, QWidget* parent) {
    const MediaContent& track = shownTrack();
    if (!track.durationSeconds || !(*track.durationSeconds > 0)) return nullptr;
    const MediaHub* hub = environment_.mediaHub;
    positionRow_ = new MediaPositionRowView(
        environment_.appearance, track, inset,
        [hub, reported = track.positionSeconds] { return hub != nullptr ? hub->currentPositionSeconds() : reported; },
        [this](double seconds) { perform(HUDActionKind::mediaSeek(seconds)); }, parent);
    return positionRow_;
}

QWidget* MediaView::transport(const std::vector<MediaTransportSlot>& slotList, double blockWidth, double height,
                              QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* outer = bareLayout(new QHBoxLayout(row), 0);
    auto* block = new QWidget(row);
    auto* line = bareLayout(new QHBoxLayout(block), 0);
    for (const MediaTransportSlot& slot : slotList) {
        QWidget* placed = nullptr;
        if (slot.visible) {
            auto* button = new MediaTransportButton(environment_.appearance, *environment_.frames, slot, block);
            connect(button, &QAbstractButton::clicked, this, [this, command = slot.command] { perform(command); });
            placed = button;
        } else {
            placed = new QWidget(block);
            placed->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            placed->setFixedSize(points(slot.diameter), points(slot.diameter));
        }
        slots_.push_back(placed);
        line->addWidget(placed, 1, Qt::AlignCenter);
    }
    if (blockWidth > 0) {
        block->setFixedWidth(points(blockWidth));
        outer->addStretch(1);
        outer->addWidget(block);
        outer->addSpacing(points(16 * mediaScale(environment_.appearance.sizeScale().value())));
    } else {
        outer->addWidget(block, 1);
    }
    row->setFixedHeight(points(height));
    return row;
}

void MediaView::addSecondaryActions(QMenu& menu) {
    if (layout_ == MediaCardLayout::row) return;
    for (const MediaMenuToggle& toggle : MediaCardPresentation::contextMenu(shownTrack())) {
        QAction* action = menu.addAction(NimbrelLocalization::text(toggle.label));
        action->setCheckable(true);
        action->setChecked(toggle.isOn);
        // The toggle shows the state of the track the menu was built from; a choice that leaves it as
        // shown sends nothing.
        connect(action, &QAction::toggled, this, [this, toggle](bool on) {
            if (on != toggle.isOn) perform(toggle.command);
        });
    }
}

void MediaView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    addSecondaryActions(menu);
    if (menu.isEmpty()) return QWidget::contextMenuEvent(event);
    menu.exec(event->globalPos());
    event->accept();
}

}  // namespace nimbrel
