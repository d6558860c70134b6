#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include "app/design/ContentTransition.h"
#include "app/overlay/WingArtwork.h"
#include "core/appearance/RGBAColor.h"

class QPainter;

namespace nimbrel {
class PlayingIndicatorMotion;
}

// Drawing of the small things the island's wings are made of, shared by the peek card and the compact
// ribbon. Text is always plain text.
namespace nimbrel::WingPainter {

// The album tile's side and corner radius.
inline constexpr double artworkSide = 22;
inline constexpr double artworkCornerRadius = 6;
// The charge ring's side.
inline constexpr double chargeRingSide = 27;

// One line centred in `rect` (or aligned as asked), shrunk down to `minimumScale` of its size before
// it is cut off at the tail.
void paintFittedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const RGBAColor& color, double minimumScale, Qt::Alignment alignment = Qt::AlignCenter);
// A changing value's line: the old text rolls up and out as the new one rolls in from below (only
// fades when `rolls` is false), each fitted like paintFittedText.
void paintRollingText(QPainter& painter, const QRectF& rect, const ContentTransition<QString>& text, bool rolls,
                      const QFont& font, const RGBAColor& color, double minimumScale);
// The width a line takes at its full size.
double textWidth(const QString& text, const QFont& font);
// The named symbol, sized beside text of `fontSize` points, centred in `rect`.
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const RGBAColor& color, double fontSize);
// The album tile centred in `rect`: the artwork filling it, a blank tile, or a tile with a music note;
// while the track changes, the old tile fades out under the new one.
void paintArtwork(QPainter& painter, const QRectF& rect, const ContentTransition<WingArtworkPicture>& picture,
                  double noteFontSize);
// A ring drawn clockwise from the top to `fraction` around a faint disc, the (rolling) number inside,
// centred in `rect`.
void paintChargeRing(QPainter& painter, const QRectF& rect, double fraction, const ContentTransition<QString>& number,
                     bool rolls, const RGBAColor& tint);
// The four white level bars of a playing track at the trailing end (or centred) of `rect`, as far
// between still and live as `motion` is.
void paintPlayingBars(QPainter& painter, const QRectF& rect, const PlayingIndicatorMotion& motion,
                      Qt::Alignment alignment = Qt::AlignCenter);
// The playing bars' width.
double playingBarsWidth();

}  // namespace nimbrel::WingPainter
