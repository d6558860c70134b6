/*
 * Builds the content of the welcome window, plays its arrival once and paints the dark surface
 * behind it. The constructor puts a scrolling introduction above the button, and arriving() gives
 * a part its effect and records it in effects_ under its Part. The first showEvent() at full
 * motion starts a clock and a timer, whose ticks turn the elapsed time into poses through
 * showArrival() until settledAfter has passed. The overture has no such effect and is driven by
 * its width and row opacity instead.
 */
#include "app/settings/WelcomeView.h"

#include <utility>

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ApplicationIconLabel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"
#include "app/design/VisualEffectView.h"
#include "app/settings/CentredRow.h"
#include "app/settings/WelcomeArrivalEffect.h"
#include "app/settings/WelcomeOverture.h"
#include "app/settings/WelcomePrimaryButton.h"
#include "app/shell/BrandConfig.h"

namespace nimbrel {

namespace {

using Part = WelcomeArrival::Part;
constexpr double cornerRadius = 28;

// Plain text keeps a translated string from being read as markup. The size is cut to whole pixels:
// 11.5 is set as 11.
QLabel* welcomeLabel(const QString& text, double pixelSize, QFont::Weight weight, const RGBAColor& color) {
    auto* const label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
    return label;
}

// The new label is on no screen yet, so `context` supplies the pixel ratio the symbol is rendered
// for.
QLabel* symbolLabel(const char* symbol, double side, const RGBAColor& color, QWidget* context) {
    auto* const label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(
        QPixmap::fromImage(SymbolImage::image(symbol, side, context->devicePixelRatioF(), toQColor(color))));
    return label;
}

// The product's name in large bold type, filled from the primary text colour to white at 0.74.
class WelcomeTitle final : public QWidget {
public:
    WelcomeTitle() {
        QFont font = this->font();
        font.setPixelSize(48);
        font.setBold(true);
        setFont(font);
        // A widget that only paints has no size hint, so without a fixed height the layout could
        // squeeze it to nothing.
        setFixedHeight(fontMetrics().height());
        setAccessibleName(QString::fromUtf8(BrandConfig::appName));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, toQColor(DesignTokens::textPrimary));
        fill.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.74F));
        painter.setPen(QPen(QBrush(fill), 1));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(BrandConfig::appName));
    }
};

// The three gesture hints between two rules, on a rounded tile.
class WelcomeHints final : public QWidget {
public:
    WelcomeHints() {
        auto* const row = new QHBoxLayout(this);
        row->setContentsMargins(0, 18, 0, 18);
        row->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half of the 0.5 line, so the stroke stays inside the widget.
        const QRectF tile = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath shape;
        ContinuousRoundedRect::add(shape, tile, 18, 18);
        painter.fillPath(shape, toQColor(DesignTokens::fillQuaternary));
        painter.setPen(QPen(toQColor(DesignTokens::separator), 0.5));
        painter.drawPath(shape);
    }
};

QWidget* hint(const char* symbol, const char* title, const char* detail, QWidget* context) {
    auto* const hintWidget = new QWidget;
    auto* const column = new QVBoxLayout(hintWidget);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(8);
    QLabel* const glyph = symbolLabel(symbol, 20, DesignTokens::textPrimary, context);
    glyph->setFixedHeight(20);
    column->addWidget(glyph);
    auto* const texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString titleText = NimbrelLocalization::text(title);
    const QString detailText = NimbrelLocalization::text(detail);
    texts->addWidget(welcomeLabel(titleText, 12, QFont::DemiBold, DesignTokens::textPrimary));
    texts->addWidget(welcomeLabel(detailText, 11, QFont::Normal, DesignTokens::textSecondary));
    column->addLayout(texts);
    hintWidget->setAccessibleName(titleText + ", " + detailText);
    return hintWidget;
}

QWidget* rule() {
    auto* const line = new QWidget;
    line->setFixedSize(1, 48);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, toQColor(DesignTokens::separator));
    line->setPalette(palette);
    return line;
}

}  // namespace

WelcomeView::WelcomeView(const AppearanceModel& appearance, std::function<void()> onGetStarted, QStringList ways,
                         QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* const scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It holds no control: Tab passes it by.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    // The viewport and the introduction must be see-through, or they would hide the surface that
    // paintEvent() draws. The child selectors go no deeper than the introduction itself, so the
    // parts in it are not matched. The top margin of 28 px starts the scroll bar below the rounded
    // corner.
    scroll->setStyleSheet(
        "QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget "
        "{ background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 28px 2px 0 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 64); border-radius: 3px; "
        "min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }");
    QWidget* const introduction = makeIntroduction(ways);
    introduction->setAutoFillBackground(false);
    scroll->setWidget(introduction);
    layout->addWidget(scroll, 1);

    button_ = new WelcomePrimaryButton(NimbrelLocalization::text("Get Started"), appearance_);
    connect(button_, &QAbstractButton::clicked, this, [action = std::move(onGetStarted)] {
        if (action) {
            action();
        }
    });
    auto* const buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(36, 12, 36, 32);
    buttonRow->addWidget(arriving(button_, Part::button), 0, Qt::AlignHCenter);
    layout->addLayout(buttonRow);

    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, [this] {
        // Time is read from the clock, not counted in ticks, so a late frame jumps ahead instead
        // of slowing the arrival.
        const double seconds = static_cast<double>(sinceArrival_.elapsed()) / 1000.0;
        showArrival(seconds);
        // Checked after the frame is shown, so the last poses set are those of a moment at or past
        // settledAfter.
        if (seconds >= WelcomeArrival::settledAfter) {
            frames_.stop();
        }
    });
    // Sets the first poses before the view is shown, so that the parts don't flash in place ahead
    // of their arrival. It uses overture_ and the effects, so it has to come after both are made.
    showArrival(0);
    // The backdrop's material and rim.
    appearanceObservations_.push_back(appearance_.reduceTransparency().addObserver([this](bool) { update(); }));
    appearanceObservations_.push_back(appearance_.contrastWanted().addObserver([this](bool) { update(); }));
}

// Builds the scrolled column and sets overture_ on the way. The widget is returned without a
// parent; the scroll area takes ownership of it.
QWidget* WelcomeView::makeIntroduction(const QStringList& ways) {
    auto* const content = new QWidget;
    auto* const column = new QVBoxLayout(content);
    column->setContentsMargins(36, 36, 36, 8);
    column->setSpacing(0);

    overture_ = new WelcomeOverture;
    overture_->setAccessibleName(QString());
    column->addWidget(overture_);

    // Without an icon label the part is left out: its slot in effects_ stays null, which
    // showArrival() and pose() allow for.
    if (QLabel* const iconLabel = applicationIconLabel(112, this)) {
        auto* const shadow = new QGraphicsDropShadowEffect(iconLabel);
        shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.45F));
        shadow->setBlurRadius(20);
        shadow->setOffset(0, 9);
        // A widget carries one graphics effect at a time, so the shadow sits on the label and the
        // arrival on a holder around it.
        auto* const iconHolder = new QWidget;
        auto* const holderLayout = new QVBoxLayout(iconHolder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(iconLabel, 0, Qt::AlignHCenter);
        iconLabel->setGraphicsEffect(shadow);
        column->addWidget(arriving(iconHolder, Part::icon));
    }

    column->addSpacing(20);
    column->addWidget(arriving(new WelcomeTitle, Part::title));
    column->addSpacing(12);
    QLabel* const tagline = welcomeLabel(
        NimbrelLocalization::text("Music, timers, your day and dropped files — right at the top of your screen."), 13,
        QFont::Normal, DesignTokens::textSecondary);
    addCentredRow(*column, arriving(tagline, Part::tagline), 370);

    column->addSpacing(20);
    auto* const hints = new WelcomeHints;
    // Relies on WelcomeHints installing a QHBoxLayout in its constructor; the cast is not checked.
    auto* const hintRow = static_cast<QHBoxLayout*>(hints->layout());
    // Equal stretches share the width among the three hints. The rules don't go through
    // arriving(), so they stand in place from the start, as the tile does.
    hintRow->addWidget(arriving(hint("cursorarrow.click", "Click", "Opens the island", this), Part::firstHint), 1);
    hintRow->addWidget(rule());
    hintRow->addWidget(arriving(hint("arrow.left.and.right", "Swipe", "Changes pages", this), Part::secondHint), 1);
    hintRow->addWidget(rule());
    hintRow->addWidget(
        arriving(hint("tray.and.arrow.down.fill", "Drop files", "Onto the island", this), Part::thirdHint), 1);
    column->addWidget(hints);

    // The ways to the island besides a click on it, above the privacy line; they arrive with it.
    column->addSpacing(14);
    auto* const closing = new QWidget;
    auto* const closingColumn = new QVBoxLayout(closing);
    closingColumn->setContentsMargins(0, 0, 0, 0);
    closingColumn->setSpacing(4);
    for (const QString& way : ways) {
        addCentredRow(*closingColumn, welcomeLabel(way, 11.5, QFont::Normal, DesignTokens::textSecondary), 440);
    }
    if (!ways.isEmpty()) {
        closingColumn->addSpacing(10);
    }
    auto* const privacy = new QWidget;
    auto* const privacyRow = new QHBoxLayout(privacy);
    privacyRow->setContentsMargins(0, 0, 0, 0);
    privacyRow->setSpacing(6);
    privacyRow->addStretch(1);
    privacyRow->addWidget(symbolLabel("lock.fill", 12, DesignTokens::textTertiary, this));
    const QString privacyText = NimbrelLocalization::text("Your activity stays on this computer.");
    QLabel* const privacyLabel = welcomeLabel(privacyText, 11.5, QFont::Normal, DesignTokens::textTertiary);
    // Unwrapped, the label asks for the width of its whole line, and the stretches on both sides
    // centre it together with the lock.
    privacyLabel->setWordWrap(false);
    privacyRow->addWidget(privacyLabel);
    privacyRow->addStretch(1);
    privacy->setAccessibleName(privacyText);
    closingColumn->addWidget(privacy);
    column->addWidget(arriving(closing, Part::privacy));
    column->addStretch(1);
    return content;
}

// Returns the widget so that the call fits inside addWidget(). The widget owns the effect, and
// effects_ only points to it. An effect the widget already had is replaced, and a second call with
// the same name would take the earlier widget out of the animation.
QWidget* WelcomeView::arriving(QWidget* part, WelcomeArrival::Part name) {
    auto* const effect = new WelcomeArrivalEffect(part);
    part->setGraphicsEffect(effect);
    effects_[static_cast<std::size_t>(name)] = effect;
    return part;
}

// The reference follows the effect's pose as it changes, so copy it to keep a moment. A part
// without an effect counts as at rest.
const WelcomeArrival::Pose& WelcomeView::pose(WelcomeArrival::Part part) const {
    static const WelcomeArrival::Pose atRest;
    const WelcomeArrivalEffect* const effect = effects_[static_cast<std::size_t>(part)];
    return effect ? effect->pose() : atRest;
}

// Casting the index back to Part relies on effects_ having one slot per Part, in the same order.
// The motion setting is read at each call, so if it leaves full during the arrival, the next tick
// puts the parts in place.
void WelcomeView::showArrival(double seconds) {
    const ResolvedMotionBehavior motion = appearance_.motionBehavior();
    for (std::size_t index = 0; index < effects_.size(); ++index) {
        if (effects_[index]) {
            effects_[index]->setPose(WelcomeArrival::pose(static_cast<Part>(index), seconds, motion));
        }
    }
    overture_->setShape(WelcomeArrival::overtureWidth(seconds, motion),
                        WelcomeArrival::overtureRowOpacity(seconds, motion));
}

void WelcomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The arrival plays once; showing the view again does not restart it.
    if (hasArrived_) {
        return;
    }
    hasArrived_ = true;
    if (appearance_.motionBehavior() == ResolvedMotionBehavior::full) {
        sinceArrival_.start();
        frames_.start();
    } else {
        // The constructor may have set the transparent first poses while motion was still full;
        // this puts the parts in place if it no longer is.
        showArrival(WelcomeArrival::settledAfter);
    }
}

// WelcomeWindow applies the same shape as its outline, so a change here alters both.
QPainterPath WelcomeView::surfaceShape(const QRectF& bounds) {
    QPainterPath shape;
    ContinuousRoundedRect::add(shape, bounds, cornerRadius, cornerRadius);
    return shape;
}

void WelcomeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The clip rounds what is filled next, which is why the material below gets a corner radius of
    // 0.
    painter.setClipPath(surfaceShape(bounds));
    if (appearance_.reduceTransparency().value()) {
        painter.fillRect(bounds, QColor::fromRgbF(0.11F, 0.11F, 0.11F, 1));
    } else {
        VisualEffectView::paintMaterial(painter, bounds,
                                        {.material = VisualEffectView::Material::hudWindow,
                                         .blendingMode = VisualEffectView::BlendingMode::behindWindow,
                                         .isEmphasized = true,
                                         .appearanceName = std::nullopt,
                                         .cornerRadius = 0},
                                        true);
        QLinearGradient shade(bounds.topLeft(), bounds.bottomLeft());
        shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.44F));
        shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.64F));
        painter.fillRect(bounds, shade);
    }
    painter.setClipping(false);
    const bool contrast = appearance_.contrastWanted().value();
    const double lineWidth = contrast ? 1 : 0.75;
    QPainterPath rim;
    // Inset by half the line, so the stroke's outer edge meets the bounds, with the radius reduced
    // alike to keep the curves parallel: a 0.75 line gives an inset of 0.375 and a radius of
    // 27.625.
    ContinuousRoundedRect::add(rim, bounds.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2),
                               cornerRadius - lineWidth / 2, cornerRadius - lineWidth / 2);
    painter.setPen(QPen(toQColor(contrast ? DesignTokens::contrastStroke : DesignTokens::islandRim), lineWidth));
    painter.drawPath(rim);
}

}  // namespace nimbrel
