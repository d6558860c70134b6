// The artwork decode of real-size covers, 3000 × 3000 pixels as JPEG and as PNG, to the store's 128
// pixels: time per decode, and the memory one decode adds at its peak, measured in a child process of
// its own. The covers are drawn at run time (a gradient with shapes and fine noise, so that neither
// encoder shrinks them to nothing) and written with QImageWriter into a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <malloc.h>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "app/services/ArtworkDecoder.h"
#include "bench/app/OffscreenBench.h"

namespace {

constexpr int coverSide = 3000;

QImage drawnCover() {
    QImage image(coverSide, coverSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, coverSide, coverSide);
    gradient.setColorAt(0, QColor(20, 30, 90));
    gradient.setColorAt(0.6, QColor(230, 120, 70));
    gradient.setColorAt(1, QColor(250, 220, 140));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int ring = 0; ring < 40; ++ring) {
        painter.setPen(QPen(QColor::fromHsv(ring * 9 % 360, 160, 230, 160), 6 + ring % 5));
        painter.drawEllipse(QPoint(coverSide / 2, coverSide / 2), 60 + ring * 35, 40 + ring * 25);
    }
    painter.end();
    // Fine noise, as a photograph or a scan has: a fixed seed keeps the files the same on every run.
    QRandomGenerator noise(2026);
    for (int y = 0; y < coverSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < coverSide; ++x) {
            const int shift = static_cast<int>(noise.bounded(13U)) - 6;
            row[x] = qRgb(qBound(0, qRed(row[x]) + shift, 255), qBound(0, qGreen(row[x]) + shift, 255),
                          qBound(0, qBlue(row[x]) + shift, 255));
        }
    }
    return image;
}

// The cover's file in the bench's temporary folder, written once per format.
QString coverFile(const char* format) {
    static QTemporaryDir folder;
    static std::map<std::string, QString> files;
    QString& path = files[format];
    if (path.isEmpty() && folder.isValid()) {
        static const QImage cover = drawnCover();
        const QString candidate = folder.filePath(QStringLiteral("cover.") + QString::fromLatin1(format).toLower());
        QImageWriter writer(candidate, format);
        if (qstrcmp(format, "JPEG") == 0) {
            writer.setQuality(90);  // PNG keeps its default compression: a quality there means less of it
        }
        if (writer.write(cover)) {
            path = candidate;
        }
    }
    return path;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This process's resident set now and its peak since start or the last reset, in kilobytes, read in one
// pass of /proc/self/status (two reads would let the second see what the first allocated); -1 when
// unreadable.
struct ResidentKilobytes {
    long now = -1;
    long peak = -1;
};

ResidentKilobytes residentKilobytes() {
    std::ifstream status("/proc/self/status");
    ResidentKilobytes figures;
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            figures.now = std::strtol(line.c_str() + 6, nullptr, 10);
        } else if (line.rfind("VmHWM:", 0) == 0) {
            figures.peak = std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return figures;
}

// The child that measures one decode: a fresh process of this program, started with the cover's file in
// this variable, reads the cover, gives freed memory back, resets its peak resident set to what it holds
// now ("5" into /proc/self/clear_refs), decodes once and prints how far the peak rose above that, in
// kilobytes; then it ends before the benchmarks run. Without the reset the peak of the start-up would
// hide the decode's.
constexpr const char* decodeChildVariable = "NIMBREL_ARTWORK_DECODE_CHILD";

const bool decodeChildRan = [] {
    const char* path = std::getenv(decodeChildVariable);
    if (!path) {
        return false;
    }
    nimbrel::bench::application();
    const QByteArray bytes = readAll(QString::fromLocal8Bit(path));
    if (bytes.isEmpty()) {
        std::_Exit(1);
    }
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const ResidentKilobytes before = residentKilobytes();
    // A reset peak stands at the resident set (give or take what the reading itself touched); a peak far
    // above it was not reset, and the start-up's peak would hide the decode's.
    constexpr long readingSlackKilobytes = 256;
    if (before.now < 0 || before.peak < 0 || before.peak - before.now > readingSlackKilobytes) {
        std::_Exit(1);
    }
    const auto thumbnail = nimbrel::ArtworkDecoder::downsample(bytes, 128);
    if (!thumbnail || thumbnail->width() != 128) {
        std::_Exit(1);
    }
    std::printf("%ld\n", residentKilobytes().peak - before.peak);
    std::fflush(stdout);
    std::_Exit(0);
}();

// The peak memory one decode adds, measured in a child process of this program; -1 when it failed.
long peakKilobytesOfOneDecode(const QString& path) {
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(decodeChildVariable), path);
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
    const QString path = coverFile(format);
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty()) {
        state.SkipWithError("the cover could not be written");
        return;
    }
    const long peak = peakKilobytesOfOneDecode(path);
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
