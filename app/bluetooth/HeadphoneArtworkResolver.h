#pragma once

#include <optional>

#include <QDir>
#include <QString>

namespace nimbrel::HeadphoneArtworkResolver {

// The artwork resource of a headset from the two texts the Bluetooth source publishes for it, one of
// "airpods-max-<colour>", "airpods-pro-3", "airpods-pro-2", "airpods-pro", "airpods-4", "airpods-3";
// absent for a device the program has no picture of. The name and the symbol are folded (case, accents,
// width), reduced to Latin and Cyrillic letters and digits, and searched for keywords as substrings.
std::optional<QString> resourceName(const QString& deviceName, const QString& symbolName);

// The poster of a resource in `bundle`: "Headphones/<name>-poster.png", else "<name>-poster.png" at the
// bundle's top level; only a regular file counts.
std::optional<QString> posterPath(const QString& resourceName, const QDir& bundle);

// The video of a resource in `bundle`, found as the poster is: "Headphones/<name>.mp4", else "<name>.mp4".
std::optional<QString> videoPath(const QString& resourceName, const QDir& bundle);

// The bundle the program's artwork is compiled into (":/", where the posters are
// ":/Headphones/<name>-poster.png" and the videos ":/Headphones/<name>.mp4").
QDir applicationBundle();

}  // namespace nimbrel::HeadphoneArtworkResolver
