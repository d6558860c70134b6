// The artwork decode of a 3000 × 3000 cover to 128 pixels: time per decode, and the peak memory one
// decode adds, measured on the resident set's high-water mark reset just before one decode.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "app/services/ArtworkDecoder.h"
#include "bench/app/OffscreenBench.h"

namespace {

// A cover with detail in it, so that the encoders do not shrink it to nothing.
const QByteArray& cover(const char* format) {
    static std::map<std::string, QByteArray> covers;
    auto& bytes = covers[format];
    if (bytes.isEmpty()) {
        QImage image(3000, 3000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 3000, 3000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), gradient);
        for (int i = 0; i < 3000; i += 37) {
            painter.setPen(QColor::fromHsv(i % 360, 200, 220));
            painter.drawEllipse(QPoint(1500, 1500), i / 2, i / 3);
        }
        painter.end();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, 90);
    }
    return bytes;
}

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
long statusKilobytes(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// The peak memory one decode adds: the resident set's high-water mark is reset to the current
// resident set (writing 5 to clear_refs), then read after the decode.
long peakKilobytesOfOneDecode(const QByteArray& bytes) {
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
        return -1;
    }
    clear.close();
    const long before = statusKilobytes("VmRSS");
    benchmark::DoNotOptimize(nimbrel::ArtworkDecoder::downsample(bytes, 128));
    return statusKilobytes("VmHWM") - before;
}

void decodeTo128(benchmark::State& state, const char* format) {
    nimbrel::bench::application();
    const QByteArray& bytes = cover(format);
    const long peak = peakKilobytesOfOneDecode(bytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(nimbrel::ArtworkDecoder::downsample(bytes, 128));
    }
    state.counters["encodedKB"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["peakAddedKB"] = static_cast<double>(peak);
}

void BM_ArtworkDecodeJPEG3000(benchmark::State& state) {
    decodeTo128(state, "JPEG");
}
void BM_ArtworkDecodePNG3000(benchmark::State& state) {
    decodeTo128(state, "PNG");
}

BENCHMARK(BM_ArtworkDecodeJPEG3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtworkDecodePNG3000)->Unit(benchmark::kMillisecond);

}  // namespace
