#include "app/design/SymbolCatalogue.h"

#include <map>
#include <memory>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSvgRenderer>

#include "platform/AppLogger.h"

namespace nimbrel::SymbolCatalogue {
namespace {

const QString folder = QStringLiteral(":/symbols/");
const QString suffix = QStringLiteral(".svg");

// Names come from outside too (a message's or a Focus's symbol name): only short texts of the
// catalogue's own alphabet are looked up, so no name can reach another resource.
constexpr qsizetype longestName = 64;
// How many missing names are remembered for the once-only log line.
constexpr qsizetype reportedNamesLimit = 256;

bool isWellFormed(const QString& name) {
    if (name.isEmpty() || name.size() > longestName) return false;
    for (QChar c : name) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.';
        if (!allowed) return false;
    }
    return true;
}

std::unique_ptr<QSvgRenderer> load(const QString& name) {
    if (!isWellFormed(name)) return nullptr;
    const QString path = folder + name + suffix;
    if (!QFile::exists(path)) return nullptr;
    auto renderer = std::make_unique<QSvgRenderer>(path);
    return renderer->isValid() ? std::move(renderer) : nullptr;
}

void reportMissing(const QString& name) {
    static QSet<QString> reported;
    if (reported.contains(name) || reported.size() >= reportedNamesLimit) return;
    reported.insert(name);
    // Quoted, so that an outside name cannot break the line.
    AppLogger::windowing().debug(
        QStringLiteral("no symbol named \"%1\" in the catalogue; drawing an empty glyph").arg(name.left(longestName)));
}

}  // namespace

QStringList names() {
    QStringList result;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name)) {
        result.append(file.chopped(suffix.size()));
    }
    return result;
}

QSvgRenderer* drawing(const QString& name) {
    static std::map<QString, std::unique_ptr<QSvgRenderer>> loaded;
    if (const auto found = loaded.find(name); found != loaded.end()) return found->second.get();
    std::unique_ptr<QSvgRenderer> renderer = load(name);
    if (!renderer) {
        reportMissing(name);
        return nullptr;
    }
    return loaded.emplace(name, std::move(renderer)).first->second.get();
}

}  // namespace nimbrel::SymbolCatalogue
