#pragma once

#include <optional>

#include <QHash>
#include <QImage>
#include <QString>

namespace nimbrel {

// Decoded headphone posters by file path, for the main thread: a poster is decoded once while it stays,
// and at most 15 stay (a new one evicts one of them, whichever the table lists first). A file that does
// not decode, or is larger than a poster can be, is not kept and is tried again next time.
class HeadphonePosterCache {
public:
    static constexpr qsizetype capacity = 15;
    static constexpr qint64 largestFileBytes = 4 * 1024 * 1024;

    // The one cache the program's views share.
    static HeadphonePosterCache& shared();

    std::optional<QImage> image(const QString& path);
    qsizetype size() const { return images_.size(); }

private:
    QHash<QString, QImage> images_;
};

}  // namespace nimbrel
