#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QIcon>
#include <QImage>
#include <QSizeF>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/shelf/FileShelfItem.h"
#include "core/shelf/ShelfThumbnailRequestLedger.h"

namespace nimbrel {

class ShelfThumbnailGenerator;

// The pictures of the shelf's items: a thumbnail asked of the generator at most once per item while it
// stays on the shelf, and the icon of its kind meanwhile or instead. A delivered thumbnail raises
// `revision`, the one thing views observe. Main thread only.
class ShelfThumbnailStore {
public:
    // The generator and the main executor outlive the store. Without a scale the primary screen's pixel
    // ratio is used (2 without a screen); a scale below 1 or not a number gives 1.
    ShelfThumbnailStore(ShelfThumbnailGenerator& generator, Executor& main, std::optional<double> scale);
    ShelfThumbnailStore(const ShelfThumbnailStore&) = delete;
    ShelfThumbnailStore& operator=(const ShelfThumbnailStore&) = delete;
    ~ShelfThumbnailStore();

    // The cached thumbnail of the item; otherwise starts its request (once) and returns none: draw
    // icon(item) then. A size that is not finite and positive starts nothing.
    std::optional<QImage> thumbnail(const FileShelfItem& item, QSizeF pointSize);
    // The icon of the item's kind, fetched once per item; the style's file or folder where the desktop
    // has none.
    QIcon icon(const FileShelfItem& item);
    // Drops the pictures of the items and cancels their requests; notifies nobody.
    void forget(const std::set<std::string>& ids);
    void forget(const std::string& id);
    // Drops every picture, cancels every request and raises `revision`.
    void clear();

    ObservableReader<std::uint64_t> revision() const { return ObservableReader(revision_); }
    double scale() const { return scale_; }

    // The scale a store keeps for the given one and the screen's.
    static double resolvedScale(std::optional<double> given, std::optional<double> screenScale);

private:
    void request(const FileShelfItem& item, QSizeF pointSize);
    void deliver(const std::string& id, const Uuid& ticket, std::optional<QImage> image);

    std::map<std::string, QImage> cache_;
    std::map<std::string, QIcon> icons_;
    std::map<std::string, std::uint64_t> inFlight_;
    ShelfThumbnailRequestLedger ledger_;
    ObservableValue<std::uint64_t> revision_{0};
    ShelfThumbnailGenerator& generator_;
    Executor& main_;
    double scale_;
    ThreadAffinity affinity_{"ShelfThumbnailStore"};
    // Deliveries hold the store through this: an answer that comes after the store went is dropped.
    LifetimeGuard<ShelfThumbnailStore> lifetime_{this, "ShelfThumbnailStore"};
};

}  // namespace nimbrel
