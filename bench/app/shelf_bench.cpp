// The file shelf's thumbnails and the clipboard history under load: the picture of a 6000 × 4000 JPEG
// photograph (time, and the peak memory its decoding adds, in KiB), and a history fed 1,000 copies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <QImage>
#include <QTemporaryDir>

#include "app/shelf/ClipboardHistoryHub.h"
#include "bench/app/OffscreenBench.h"
#include "core/concurrency/ObserverList.h"
#include "core/time/SystemWallClock.h"
#include "platform/shelf/ClipboardMonitor.h"
#include "platform/shelf/FreedesktopThumbnailGenerator.h"

namespace nimbrel {
namespace {

// A resident-set figure of /proc/self/status ("VmHWM:" or "VmRSS:"), in KiB.
std::int64_t statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The name must open the line. stoll skips the blanks after it and stops at the unit, so
        // "VmRSS:    51200 kB" gives 51200.
        if (line.rfind(field, 0) == 0) {
            return std::stoll(line.substr(field.size()));
        }
    }
    // Reached when no line starts with the field or the file could not be opened. If both figures
    // are missing, the growth computed from them is 0.
    return 0;
}

// Lowers the peak resident figure to the current one.
void resetPeakMemory() {
    // Linux takes 5 here as the request to reset VmHWM. The temporary stream closes at the end of
    // the statement, so the write is flushed before the next reading.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void thumbnailOfLargeJPEG(benchmark::State& state) {
    const QTemporaryDir folder;
    const std::filesystem::path photo = folder.filePath(QStringLiteral("photo.jpg")).toStdString();
    {
        // 24 million pixels of 4 bytes take 96 MB; the inner scope frees them before the first
        // measurement.
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Each channel wraps at 256, so neighbouring pixels differ and the JPEG is no flat
                // colour: x = 300, y = 10 gives (44, 10, 54).
                line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
            }
        }
        image.save(QString::fromStdString(photo.string()), "JPEG", 90);
    }
    // Only the path is formed; no such directory exists when the loop starts.
    const std::filesystem::path emptyCache = folder.filePath(QStringLiteral("cache")).toStdString();
    std::int64_t peakGrowth = 0;
    for (auto _ : state) {
        // The reset must come before the baseline is read, and both before the decoding; otherwise
        // the peak could still be that of the photograph's making or of an earlier iteration.
        resetPeakMemory();
        const std::int64_t before = statusKiB("VmRSS:");
        auto thumbnail = FreedesktopThumbnailGenerator::thumbnail(emptyCache, photo, QSize(256, 256));
        benchmark::DoNotOptimize(thumbnail);
        if (!thumbnail) {
            state.SkipWithError("the photograph was not decoded");
            return;
        }
        // Keeps the largest growth of all iterations: 50,000 KiB before and a peak of 62,000 count
        // as 12,000. Starting from 0, it never reports a negative growth.
        peakGrowth = std::max(peakGrowth, statusKiB("VmHWM:") - before);
    }
    state.counters["peakKiB"] = static_cast<double>(peakGrowth);
}
BENCHMARK(thumbnailOfLargeJPEG)->Unit(benchmark::kMillisecond);

// A clipboard that never changes by itself; the benchmark hands the history its captures.
class QuietClipboard final : public ClipboardMonitor {
public:
    std::uint64_t changeCount() const override { return 0; }
    std::set<std::string> typeNames() const override { return {}; }
    std::optional<std::string> plainText() const override { return std::nullopt; }
    std::vector<std::string> urls() const override { return {}; }
    // Reports success but stores nothing, so a write changes neither the count nor the text.
    bool writeText(const std::string&) override { return true; }
    Subscription addChangeObserver(std::function<void()> observer) override {
        // Observers are held as long as their subscriptions need, but nothing in this class calls
        // them.
        return observers_.add(std::move(observer));
    }

private:
    ObserverList<void()> observers_;
};

void thousandClipboardCopies(benchmark::State& state) {
    QuietClipboard clipboard;
    bench::NoWorkspace workspace;
    SystemWallClock clock;
    const std::set<std::string> types{"text/plain", "text/html", "UTF8_STRING"};
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) {
        // The number makes every text distinct, so none repeats an earlier one. Outer blanks, a
        // CRLF, a long run and a link vary what the history has to handle.
        texts.push_back("  copy number " + std::to_string(i) + "\r\n" + std::string(200, 'x') +
                        " https://example.org/" + std::to_string(i) + "  ");
    }
    for (auto _ : state) {
        // A new hub for each iteration starts without the copies of the last one; making and
        // destroying it is part of the measured time.
        ClipboardHistoryHub hub(12, clipboard, workspace, clock);
        hub.setEnabled(true);
        for (const auto& text : texts) {
            hub.ingest(text, types, clock.now());
        }
        benchmark::DoNotOptimize(hub.items().value());
    }
    // Must match the number of texts built above, so that the rate is per copy and not per batch.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(thousandClipboardCopies)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbrel
