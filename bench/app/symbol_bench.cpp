// A symbol is drawn each time its view repaints, so on every frame of a button's fade: a repaint must
// cost a small part of a 120 Hz frame, and so should the first drawing of a glyph at a size and colour.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QString>

#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

// A 17-point glyph, the largest the island's rows use, at `range(0)` device pixels per point.
void BM_SymbolRepaint(benchmark::State& state) {
    const QString name = QStringLiteral("gearshape");
    const double ratio = static_cast<double>(state.range(0));
    const QColor color(255, 159, 10);
    for (auto _ : state) {
        QImage glyph = SymbolImage::image(name, SymbolImage::side(17), ratio, color);
        benchmark::DoNotOptimize(glyph);
    }
}
BENCHMARK(BM_SymbolRepaint)->Arg(1)->Arg(2);

// The same glyph in a colour not drawn before each time, so it is rendered from its drawing every time.
void BM_SymbolFirstDrawing(benchmark::State& state) {
    const QString name = QStringLiteral("gearshape");
    const double ratio = static_cast<double>(state.range(0));
    QRgb color = 0xFF000000;
    for (auto _ : state) {
        ++color;
        QImage glyph = SymbolImage::image(name, SymbolImage::side(17), ratio, QColor::fromRgba(color));
        benchmark::DoNotOptimize(glyph);
    }
}
BENCHMARK(BM_SymbolFirstDrawing)->Arg(1)->Arg(2);

}  // namespace
}  // namespace nimbrel
