#pragma once

#include <filesystem>
#include <optional>

#include <QUrl>

namespace nimbrel {

// Local paths as "file" URLs and back, byte for byte: a file name need not be valid UTF-8, so a path
// never passes through text on its way (its bytes are percent-encoded in the URL). Any thread.
namespace LocalFileURL {

// The URL of an absolute path, escaped as the desktop's file URIs are.
QUrl from(const std::filesystem::path& path);
// The absolute path a "file" URL on this machine names (no host, or "localhost"); none for any other
// URL and for a path holding a zero byte.
std::optional<std::filesystem::path> path(const QUrl& url);

}  // namespace LocalFileURL

}  // namespace nimbrel
