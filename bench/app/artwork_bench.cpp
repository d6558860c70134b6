// The artwork decode of a 3000 × 3000 cover to 128 pixels: time per decode, and the peak memory one
// decode adds, measured in a child process of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <sys/resource.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryFile>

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

// The child that measures one decode: a fresh process of this program, started with the cover's file in
// this variable, reads the cover, decodes it once and prints how far the decode raised its peak resident
// set (getrusage's maxrss, in kilobytes), then ends before the benchmarks run. A fresh process holds no
// freed pages of earlier work that the decode could reuse unseen.
constexpr const char* decodeChildVariable = "NIMBREL_ARTWORK_DECODE_CHILD";

long maxResidentKilobytes() {
    rusage usage{};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
}

const bool decodeChildRan = [] {
    const char* path = std::getenv(decodeChildVariable);
    if (!path) {
        return false;
    }
    nimbrel::bench::application();
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::_Exit(1);
    }
    const QByteArray bytes = file.readAll();
    const long before = maxResidentKilobytes();
    benchmark::DoNotOptimize(nimbrel::ArtworkDecoder::downsample(bytes, 128));
    std::printf("%ld\n", maxResidentKilobytes() - before);
    std::fflush(stdout);
    std::_Exit(0);
}();

// The peak memory one decode adds, measured in a child process of this program; -1 when it failed.
long peakKilobytesOfOneDecode(const QByteArray& bytes) {
    QTemporaryFile cover;
    if (!cover.open() || cover.write(bytes) != bytes.size() || !cover.flush()) {
        return -1;
    }
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(decodeChildVariable), cover.fileName());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        return -1;
    }
    bool parsed = false;
    const long peak = child.readAllStandardOutput().trimmed().toLong(&parsed);
    return parsed ? peak : -1;
}

void decodeTo128(benchmark::State& state, const char* format) {
    nimbrel::bench::application();
    const QByteArray& bytes = cover(format);
    const long peak = peakKilobytesOfOneDecode(bytes);
    if (peak < 0) {
        state.SkipWithError("the decode's child process failed");
        return;
    }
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
