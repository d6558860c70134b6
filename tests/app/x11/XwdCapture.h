#pragma once

#include <cstdint>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>

namespace nimbrel {

// The screen as `xwd -root` captures it on the display the tests run on. xwd reads each window through its
// own visual and colormap, so a window whose colormap is not the screen's (or that has an alpha channel)
// comes out as its own contents over its whole rectangle, whatever its shape. Null when xwd fails.
inline QImage xwdCapture(const QRect& area) {
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!xwd.waitForFinished(60000) || xwd.exitCode() != 0) return {};
    const QByteArray dump = xwd.readAllStandardOutput();
    // The header: 25 big-endian 32-bit fields, then the window name, then 12 bytes per colormap entry.
    constexpr int headerFields = 25;
    if (dump.size() < headerFields * 4) return {};
    const auto field = [&](int index) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(dump.constData()) + 4 * index;
        return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
               std::uint32_t{bytes[3]};
    };
    const std::uint32_t headerSize = field(0);
    const std::uint32_t width = field(4);
    const std::uint32_t height = field(5);
    const std::uint32_t bitsPerPixel = field(11);
    const std::uint32_t bytesPerLine = field(12);
    const std::uint32_t colormapEntries = field(19);
    const std::uint64_t pixels = std::uint64_t{headerSize} + 12ULL * colormapEntries;
    if (bitsPerPixel != 32 || pixels + std::uint64_t{bytesPerLine} * height > std::uint64_t(dump.size()) ||
        !QRect(0, 0, int(width), int(height)).contains(area)) {
        return {};
    }
    const QImage screen(reinterpret_cast<const uchar*>(dump.constData() + pixels), int(width), int(height),
                        int(bytesPerLine), QImage::Format_RGB32);
    return screen.copy(area);
}

}  // namespace nimbrel
