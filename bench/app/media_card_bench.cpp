// One frame of the full media card while a track plays, at device pixel ratio 2: the continuous clock
// moves on by a thirtieth of a second, the position row reads the hub's position again, and the whole
// card (artwork placeholder, title with its heart, artist, playing bars, position row, transport row)
// is drawn into an image. It must stay far inside an 8 ms frame.
#include <benchmark/benchmark.h>

#include <QImage>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/expanded/MediaPositionRowView.h"
#include "app/expanded/MediaView.h"
#include "app/sources/MediaHub.h"
#include "bench/app/OffscreenBench.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

constexpr double pixelRatio = 2;

MediaContent playingTrack() {
    MediaContent track;
    track.state = MediaContent::PlayerState::playing;
    track.title = "A song whose title is long enough to be elided beside its heart";
    track.artist = "The band";
    track.durationSeconds = 245;
    track.positionSeconds = 30;
    track.trackKey = "bench";
    track.shuffleEnabled = true;
    track.isFavorited = false;
    return track;
}

void BM_MediaCardPlayingFrame(benchmark::State& state) {
    bench::application();
    bench::StillSystem system;
    AppearanceModel appearance{system};
    FrameClock frames;
    ManualTimeSource continuous;
    MediaHub hub{continuous};
    hub.set(playingTrack());
    const ModuleViewEnvironment environment{appearance, nullptr, nullptr, &hub, &frames, &continuous};
    MediaView view(environment, playingTrack(), ModuleVariant::full, MediaCardStyle::standard);
    view.resize(360, view.sizeHint().height());
    view.show();
    MediaPositionRowView* row = view.positionRow();
    if (row == nullptr) {
        state.SkipWithError("the card has no position row");
        return;
    }
    QImage image(view.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    for (auto _ : state) {
        continuous.advance(Duration::microseconds(33'333));
        row->refresh();
        image.fill(Qt::black);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MediaCardPlayingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
