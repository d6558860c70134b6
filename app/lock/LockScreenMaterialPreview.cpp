/*
 * Shows a sample of the lock card in the settings, on a painted backdrop and in the glass look the
 * appearance holds. The preview builds a real card view from a made-up paused track and an
 * environment of its own, then place() shows either that card or, when too narrow, a small chip
 * with a hint. A change of widget size rebuilds the card and places it again. The backdrop and
 * chip painters are shared with the style swatches, which show one glass style each.
 */
#include "app/lock/LockScreenMaterialPreview.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ArtworkAccent.h"
#include "app/design/LockGlassCardSurface.h"
#include "app/design/LockGlassLook.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/SymbolImage.h"
#include "app/lock/LockAudioOutputSource.h"
#include "app/lock/LockGlanceView.h"

namespace nimbrel {

namespace {

constexpr double previewCornerRadius = 16;
constexpr double previewInset = 12;
// The full card needs this much width inside the insets.
constexpr double fullPlayerWidth = 280;

// In both sizes the block is 32 taller than the card, which leaves 16 above and below it.
struct PreviewSizes {
    double blockHeight;
    double cardWidth;
    double cardHeight;
    double contentInset;
};

PreviewSizes previewSizesFor(LockScreenWidgetSize size) {
    return size == LockScreenWidgetSize::compact ? PreviewSizes{184, 320, 152, 14} : PreviewSizes{196, 360, 164, 16};
}

QColor srgb(double red, double green, double blue, double opacity = 1) {
    return QColor::fromRgbF(float(red), float(green), float(blue), float(opacity));
}

MediaContent sampleTrack() {
    return {.provider = MediaContent::Provider::otherPlayers,
            .state = MediaContent::PlayerState::paused,
            .title = NimbrelLocalization::text("Now Playing").toStdString(),
            .artist = NimbrelLocalization::text("Material preview").toStdString(),
            .album = std::nullopt,
            .positionSeconds = 72,
            .durationSeconds = 180,
            .trackKey = "material-preview",
            .shuffleEnabled = false,
            .isFavorited = std::nullopt};
}

// The chip of the narrow preview: the chip of the glass style the appearance holds now.
class LockPreviewChip final : public QWidget {
public:
    explicit LockPreviewChip(const AppearanceModel& appearance) : appearance_(appearance) {
        // Generic because the two observed values have different types, a glass style and a bool;
        // either way only a repaint is needed.
        const auto redraw = [this](const auto&) { update(); };
        observations_.push_back(appearance_.lockScreenGlassStyle().addObserver(redraw));
        observations_.push_back(appearance_.reduceTransparency().addObserver(redraw));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintLockGlassChip(painter, rect(), appearance_.lockScreenGlassStyle().value(),
                           appearance_.reduceTransparency().value());
    }

private:
    const AppearanceModel& appearance_;
    std::vector<Subscription> observations_;
};

}  // namespace

// Does not clip: the tilted ellipse has a fixed size and reaches past a small rectangle, so
// callers set a clip path first. The painter's state is restored at the end.
void paintLockPreviewBackdrop(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(rect.topLeft(), rect.bottomRight());
    sky.setColorAt(0, srgb(0.13, 0.32, 0.56));
    sky.setColorAt(1, srgb(0.82, 0.65, 0.51));
    painter.fillRect(rect, sky);

    painter.save();
    // Moving the origin before rotating turns the ellipse about its own centre; the inner save and
    // restore keep this from tilting the lines drawn next.
    painter.translate(rect.center() + QPointF(70, -10));
    painter.rotate(-25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(srgb(1, 1, 1, 0.36));
    painter.drawEllipse(QRectF(-85, -55, 170, 110));
    painter.restore();

    painter.setPen(QPen(srgb(1, 1, 1, 0.22), 1));
    const double width = rect.width();
    // One line each 16 units from the left edge, both ends included when they fit: a width of 96
    // gets seven.
    for (int line = 0; 16.0 * line <= width; ++line) {
        const double x = rect.left() + 16.0 * line;
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    painter.setPen(QPen(srgb(1, 1, 1, 0.7), 3));
    painter.setBrush(Qt::NoBrush);
    // Unlike the ellipse above, this ring scales with the rectangle: on 96 by 48 it is about 32.6
    // wide and high.
    painter.drawEllipse(
        QRectF(rect.left() + 0.14 * width, rect.top() + 0.16 * rect.height(), 0.34 * width, 0.68 * rect.height()));
    painter.restore();
}

const QImage& lockPreviewArtwork() {
    // Painted on the first call and kept, so later calls return the same image with the same cache
    // key.
    static const QImage artwork = [] {
        constexpr int side = 120;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient sky(0, 0, 0, side);
        sky.setColorAt(0, srgb(0.42, 0.30, 0.62));
        sky.setColorAt(1, srgb(0.93, 0.62, 0.58));
        painter.fillRect(image.rect(), sky);
        // Drawn with the origin at the bottom left, as the picture was designed.
        painter.translate(0, side);
        // Together with the shift this maps a height y to row 120 - y: the disc, from 40 to 92,
        // fills rows 28 to 80.
        painter.scale(1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(srgb(0.98, 0.72, 0.62));
        painter.drawEllipse(QRectF(34, 40, 52, 52));
        QPainterPath hill(QPointF(0, 0));
        hill.lineTo(0, 34);
        hill.cubicTo(QPointF(40, 58), QPointF(78, 12), QPointF(120, 30));
        hill.lineTo(120, 0);
        hill.closeSubpath();
        painter.setBrush(srgb(0.30, 0.22, 0.40));
        painter.drawPath(hill);
        return image;
    }();
    return artwork;
}

void paintLockGlassChip(QPainter& painter, const QRectF& rect, LockScreenGlassStyle style, bool reduceTransparency) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // With reduced transparency the fill is opaque and the style no longer makes a difference.
    painter.setBrush(reduceTransparency ? srgb(0.1, 0.1, 0.1)
                                        : srgb(0, 0, 0, LockGlassLook::translucentFillOpacity(style)));
    painter.drawRoundedRect(rect, 7, 7);
    // At most 12, less in a chip that is narrower or lower than that, so the symbol stays inside.
    const double side = std::min({12.0, rect.width(), rect.height()});
    SymbolImage::paint(painter, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                       QStringLiteral("music.note"), Qt::white);
    painter.restore();
}

// The style is fixed for the swatch's life, so only the transparency setting is observed.
LockGlassStyleSwatch::LockGlassStyleSwatch(LockScreenGlassStyle style, const AppearanceModel& appearance,
                                           QWidget* parent)
    : QWidget(parent),
      style_(style),
      appearance_(appearance),
      reduceTransparencyObservation_(appearance.reduceTransparency().addObserver([this](bool) { update(); })) {
    setMinimumSize(96, 48);
}

void LockGlassStyleSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 12, 12);
    // Keeps the backdrop, which paints past its rectangle, within the rounded tile.
    painter.setClipPath(tile);
    paintLockPreviewBackdrop(painter, rect());
    // At the minimum size of 96 by 48 this leaves 19 at the sides and 11 above and below.
    const QSizeF chip(58, 26);
    paintLockGlassChip(painter, QRectF(QRectF(rect()).center() - QPointF(chip.width() / 2, chip.height() / 2), chip),
                       style_, appearance_.reduceTransparency().value());
}

// The environment refers to this widget's own hub and interaction value, not to the program's. The
// snapshot has to be filled before buildCard(), which copies it into the card; the first resize
// event then places everything.
LockScreenMaterialPreview::LockScreenMaterialPreview(const AppearanceModel& appearance,
                                                     const LockMaterialPreviewServices& services, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      hub_(services.clock),
      environment_{.appearance = appearance,
                   .interaction = ObservableReader(interaction_),
                   .media = hub_,
                   .wallClock = services.wallClock,
                   .clock = services.clock,
                   .frames = services.frames,
                   .mainExecutor = services.mainExecutor,
                   .onTransport = {}} {
    const QImage& artwork = lockPreviewArtwork();
    snapshot_ = {.content = sampleTrack(),
                 .artwork = artwork,
                 .capturedAt = services.wallClock.now(),
                 .accent = ArtworkAccent::color(artwork),
                 .output = services.output.current()};

    narrow_ = new QWidget(this);
    auto* narrow = new QVBoxLayout(narrow_);
    narrow->setContentsMargins(0, 0, 0, 0);
    narrow->setSpacing(10);
    chip_ = new LockPreviewChip(appearance_);
    chip_->setFixedSize(128, 56);
    narrow->addWidget(chip_, 0, Qt::AlignHCenter);
    auto* widen = new QLabel(NimbrelLocalization::text("Widen Settings to preview the full player."));
    // Keeps the translated text from being read as markup.
    widen->setTextFormat(Qt::PlainText);
    widen->setWordWrap(true);
    widen->setAlignment(Qt::AlignHCenter);
    widen->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 217);"));
    narrow->addWidget(widen);

    buildCard();
    // The order matters: the new surface has no place yet and, as a child added to a widget that
    // may already be visible, stays hidden until place() shows it. updateGeometry() tells the
    // outer layout that sizeHint() changed.
    observations_.push_back(appearance_.lockScreenWidgetSize().addObserver([this](LockScreenWidgetSize) {
        buildCard();
        updateGeometry();
        place();
    }));
}

LockScreenMaterialPreview::~LockScreenMaterialPreview() {
    // The card in the surface reads environment_ by reference. Left to QWidget's destructor, the
    // surface would go only after this class's members, so it is deleted while they still exist.
    delete surface_;
}

QWidget& LockScreenMaterialPreview::playerCard() const {
    return *surface_;
}

// Takes off the shadow margin that place() adds around the card, so the result is meaningful only
// once the card was placed in full.
QRect LockScreenMaterialPreview::cardFrame() const {
    const int margin = LockGlassCardSurface::shadowMargin;
    return surface_->geometry().adjusted(margin, margin, -margin, -margin);
}

void LockScreenMaterialPreview::buildCard() {
    // The constructor makes the first call, so surface_ has to start out null. Pointers and
    // references from playerCard() end here on each rebuild.
    delete surface_;
    const LockScreenWidgetSize size = appearance_.lockScreenWidgetSize().value();
    const PreviewSizes sizes = previewSizesFor(size);
    // The card gets a copy of the snapshot, so the same sample serves every rebuild.
    card_ = new LockMediaCardView(environment_, snapshot_);
    // The painted backdrop stands in for a wallpaper: no one tells what shows behind the sample.
    surface_ = makeLockCardSurface(appearance_, size, LockCardShadow::drawn, card_, int(sizes.contentInset),
                                   std::nullopt, this);
    // A sample: no click or hover reaches it.
    surface_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFixedHeight(int(sizes.blockHeight));
}

QSize LockScreenMaterialPreview::sizeHint() const {
    const PreviewSizes sizes = previewSizesFor(appearance_.lockScreenWidgetSize().value());
    // The compact size asks for 344 by 184, the other for 384 by 196.
    return {int(sizes.cardWidth + 2 * previewInset), int(sizes.blockHeight)};
}

void LockScreenMaterialPreview::resizeEvent(QResizeEvent*) {
    place();
}

// Needs the surface and the narrow block to exist; exactly one of them is visible afterwards. A
// width of 304 leaves 280 between the insets and still shows the card, 303 does not.
void LockScreenMaterialPreview::place() {
    const PreviewSizes sizes = previewSizesFor(appearance_.lockScreenWidgetSize().value());
    const double available = std::max(width() - 2 * previewInset, 0.0);
    const bool full = available >= fullPlayerWidth;
    surface_->setVisible(full);
    narrow_->setVisible(!full);
    if (full) {
        // The card shrinks down to 280 but never grows past its own width: at a width of 500 the
        // 360 card starts at 70.
        const double cardWidth = std::min(available, sizes.cardWidth);
        // The surface stands around the card, with room for its shadow.
        const int margin = LockGlassCardSurface::shadowMargin;
        surface_->setGeometry(
            QRectF((width() - cardWidth) / 2, (height() - sizes.cardHeight) / 2, cardWidth, sizes.cardHeight)
                .toRect()
                .adjusted(-margin, -margin, margin, margin));
        return;
    }
    // The chip gives way when less than its usual 128 is available, down to nothing.
    chip_->setFixedWidth(int(std::min(128.0, available)));
    const QRect area = rect().adjusted(int(previewInset), 0, -int(previewInset), 0);
    // The hint wraps, so its height depends on the width; the plain size hint serves only if the
    // layout reports no such dependence.
    const int narrowHeight = narrow_->hasHeightForWidth() ? narrow_->heightForWidth(area.width())
                                                          : narrow_->sizeHint().height();
    narrow_->setGeometry(area.left(), (height() - narrowHeight) / 2, area.width(), narrowHeight);
}

void LockScreenMaterialPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath block;
    block.addRoundedRect(QRectF(rect()), previewCornerRadius, previewCornerRadius);
    // Rounds the block's corners and holds back the backdrop's overhang; the card or chip, being
    // child widgets, are painted on top afterwards.
    painter.setClipPath(block);
    paintLockPreviewBackdrop(painter, rect());
}

}  // namespace nimbrel
