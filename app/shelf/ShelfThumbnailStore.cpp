/*
 * Caches thumbnails and icons by item id and fetches what is absent. A thumbnail miss opens a
 * ticket in the ledger and asks the generator; the answer is posted to the main executor, where
 * deliver() accepts it if the ledger still knows the ticket, caches the image and raises the
 * revision. forget() and clear() close tickets before cancelling, so late answers are turned away.
 * Ledger, in-flight map and caches have to change together.
 */
#include "app/shelf/ShelfThumbnailStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "platform/shelf/ShelfThumbnailGenerator.h"

namespace nimbrel {
namespace {

// The largest thumbnail side asked of the generator, in pixels, whatever the size and scale.
constexpr double largestPixelSide = 1024;

std::optional<double> primaryScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return screen->devicePixelRatio();
}

bool isUsable(QSizeF size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

// 33 points at a scale of 1.25 give 42 pixels, and 700 at 2 stop at 1024. The cap applies to each
// side separately and before the cast, which keeps the number within int.
int pixelSide(double points, double scale) {
    return static_cast<int>(std::ceil(std::min(points * scale, largestPixelSide)));
}

}  // namespace

ShelfThumbnailStore::ShelfThumbnailStore(ShelfThumbnailGenerator& generator, Executor& main,
                                         std::optional<double> scale)
    : generator_(generator), main_(main), scale_(resolvedScale(scale, scale ? std::nullopt : primaryScreenScale())) {}

ShelfThumbnailStore::~ShelfThumbnailStore() = default;

double ShelfThumbnailStore::resolvedScale(std::optional<double> given, std::optional<double> screenScale) {
    // The given scale comes first, then the screen's, then 2. A given 0.5 ends as 1, without a
    // look at the screen's.
    const double scale = given.value_or(screenScale.value_or(2));
    // Not a number, infinite or below 1: 1.
    return std::isfinite(scale) && scale >= 1 ? scale : 1;
}

std::optional<QImage> ShelfThumbnailStore::thumbnail(const FileShelfItem& item, QSizeF pointSize) {
    affinity_.check();
    // The key is the id alone: a later call with another size gets the image made for the earlier
    // one, until the item is forgotten.
    if (const auto cached = cache_.find(item.id); cached != cache_.end()) {
        return cached->second;
    }
    request(item, pointSize);
    return std::nullopt;
}

QIcon ShelfThumbnailStore::icon(const FileShelfItem& item) {
    affinity_.check();
    if (const auto cached = icons_.find(item.id); cached != icons_.end()) {
        return cached->second;
    }
    QIcon icon = generator_.icon(item.url);
    // A desktop without an icon theme has none for the file's kind: the style's file or folder stands in.
    auto* const application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (icon.isNull() && application != nullptr) {
        icon = QApplication::style()->standardIcon(item.isDirectory ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    }
    icons_.emplace(item.id, icon);
    return icon;
}

void ShelfThumbnailStore::forget(const std::set<std::string>& ids) {
    affinity_.check();
    for (const auto& id : ids) {
        // First of all, so that an answer already posted to the main executor no longer finds its
        // ticket.
        ledger_.forget(id);
        if (const auto running = inFlight_.find(id); running != inFlight_.end()) {
            // Copied out because erasing the entry invalidates the iterator.
            const std::uint64_t request = running->second;
            inFlight_.erase(running);
            generator_.cancel(request);
        }
        cache_.erase(id);
        icons_.erase(id);
    }
}

void ShelfThumbnailStore::forget(const std::string& id) {
    forget(std::set<std::string>{id});
}

void ShelfThumbnailStore::clear() {
    affinity_.check();
    ledger_.clear();
    // The member is emptied before the first cancel, and the loop walks a local map that nothing
    // else can change.
    const auto running = std::exchange(inFlight_, {});
    for (const auto& [id, request] : running) {
        generator_.cancel(request);
    }
    cache_.clear();
    icons_.clear();
    // Raised last, so that observers who look again find both caches empty.
    revision_.set(revision_.value() + 1);
}

void ShelfThumbnailStore::request(const FileShelfItem& item, QSizeF pointSize) {
    if (cache_.contains(item.id) || !isUsable(pointSize)) {
        return;
    }
    const auto ticket = ledger_.begin(item.id);
    if (!ticket) {
        return;
    }
    const QSize pixels(pixelSide(pointSize.width(), scale_), pixelSide(pointSize.height(), scale_));
    // The callback holds no plain pointer to the store. The weak reference is resolved inside the
    // posted task, on the main executor, and not where the generator happens to answer.
    WeakReference<ShelfThumbnailStore> weakSelf = lifetime_.weak();
    Executor* main = &main_;
    const std::uint64_t request = generator_.request(
        item.url, pixels, [weakSelf, main, id = item.id, ticket = *ticket](std::optional<QImage> image) {
            main->post([weakSelf, id, ticket, image = std::move(image)]() mutable {
                if (ShelfThumbnailStore* const self = weakSelf.get()) {
                    self->deliver(id, ticket, std::move(image));
                }
            });
        });
    // A generator that answered inside the call has posted its answer; the ledger still waits for it.
    inFlight_.emplace(item.id, request);
}

void ShelfThumbnailStore::deliver(const std::string& id, const Uuid& ticket, std::optional<QImage> image) {
    affinity_.check();
    // A refused ticket returns before anything is touched, so the in-flight entry of a newer
    // request for the same id survives.
    if (!ledger_.finish(id, ticket)) {
        return;
    }
    inFlight_.erase(id);
    // A failed or null image leaves cache and revision as they were.
    if (image && !image->isNull()) {
        cache_.insert_or_assign(id, std::move(*image));
        revision_.set(revision_.value() + 1);
    }
}

}  // namespace nimbrel
