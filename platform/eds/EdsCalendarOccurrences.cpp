#include "platform/eds/EdsCalendarOccurrences.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "core/text/OutsideText.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

namespace {

// The store's occurrences start and end at whole seconds, which every date reads back.
WallInstant edsInstantOf(Date date) {
    return WallInstant::fromSecondsSinceReferenceDate(date.secondsSinceReferenceDate).value_or(WallInstant{});
}

// How many of the occurrences, in order of their starts, start at `start`.
std::size_t startingAt(const std::vector<CalendarStoreEvent>& events, double start) {
    const auto first = std::partition_point(
        events.begin(), events.end(), [start](const CalendarStoreEvent& event) { return startOf(event) < start; });
    const auto last = std::partition_point(
        first, events.end(), [start](const CalendarStoreEvent& event) { return startOf(event) == start; });
    return static_cast<std::size_t>(last - first);
}

}  // namespace

std::optional<EdsCalendarOccurrences::ObjectKey> EdsCalendarOccurrences::keyOf(ICalComponent* object) {
    const char* uid = eds().i_cal_component_get_uid(object);
    // An identifier longer than any text the program keeps is refused with its object.
    if (uid == nullptr || std::strlen(uid) > OutsideText::maximumLength) return std::nullopt;
    return ObjectKey{uid, objectRecurrenceKey(object)};
}

void EdsCalendarOccurrences::change(std::vector<GObjectPointer<ICalComponent>> objects, const EdsEventWindow& window) {
    for (GObjectPointer<ICalComponent>& object : objects) {
        std::optional<ObjectKey> key = keyOf(object.get());
        if (!key) continue;
        if (completeBefore_) changedSince_.insert(*key);
        put(std::move(*key), std::move(object), window);
    }
}

EdsCalendarOccurrences::LeftOutSpan EdsCalendarOccurrences::readLeftOut(const EdsEventWindow& window) {
    WallInstant complete;
    Duration span = firstLeftOutSpan;
    if (latestStart_) {
        // The store's starts are whole seconds: what starts at the latest start is held when none then was left
        // out. A span still asked is overtaken: what it was to bring is asked again.
        const WallInstant known = allAtLatestStartHeld_ ? *latestStart_ + Duration::seconds(1) : *latestStart_;
        complete = completeBefore_ ? std::min(*completeBefore_, known) : known;
        latestStart_.reset();
    } else {
        complete = asked_->until;
        span = (asked_->until - asked_->from) * 2;
    }
    // What started earlier and is still under way occurs in a span from the moment read from all the same.
    const WallInstant from = std::max(complete, window.from);
    const WallInstant until = !(from + span < window.end) ? std::max(from, window.end) : from + span;
    // An object without a zone that was not kept occurs only from the earliest start left out of one on.
    const bool zoneless = zonelessNotKeptFrom_ && *zonelessNotKeptFrom_ < until;
    asked_ = LeftOutSpan{.from = from, .until = until, .zoneless = zoneless};
    completeBefore_ = complete;
    nextSpanDue_ = false;
    changedSince_.clear();
    removedSince_.clear();
    return *asked_;
}

void EdsCalendarOccurrences::leftOutRead(std::vector<GObjectPointer<ICalComponent>> objects,
                                         const EdsEventWindow& window) {
    for (GObjectPointer<ICalComponent>& object : objects) {
        std::optional<ObjectKey> key = keyOf(object.get());
        if (!key || changedSince_.contains(*key) || removedSince_.contains(key->first)) continue;
        put(std::move(*key), std::move(object), window);
    }
    // The store may place those it places by a zone of its own outside the span: each kept is read again.
    std::vector<std::pair<ObjectKey, GObjectPointer<ICalComponent>>> zoneless;
    for (const auto& [key, kept] : zonelessLeftOut_)
        zoneless.emplace_back(key, retained(kept.object.get()));
    for (auto& [key, object] : zoneless)
        put(std::move(key), std::move(object), window);
    changedSince_.clear();
    removedSince_.clear();
    if (!latestStart_ && asked_->until < window.end) {
        // Every occurrence that starts before the span's end is held: under the bound the next span is due.
        if (shown_ < maximumOccurrences) {
            completeBefore_ = asked_->until;
            nextSpanDue_ = true;
            return;
        }
        latestStart_ = std::prev(latest_.end())->first;
        allAtLatestStartHeld_ = true;
    }
    // What starts by the latest start held is all there is; without one, every occurrence in the window is held.
    if (!latestStart_) zonelessNotKeptFrom_.reset();
    completeBefore_.reset();
    asked_.reset();
}

std::optional<WallInstant> EdsCalendarOccurrences::readUntil() const {
    if (latestStart_) return latestStart_;
    // The store's starts are whole seconds: what starts before the span's end starts a second earlier at the
    // latest.
    if (asked_) return asked_->until - Duration::seconds(1);
    return std::nullopt;
}

void EdsCalendarOccurrences::put(ObjectKey key, GObjectPointer<ICalComponent> object, const EdsEventWindow& window) {
    auto entry = held_.find(key);
    const auto kept = zonelessLeftOut_.find(key);
    // An object beyond the bound is left out, but for the copy kept of one, which is brought up to date.
    const bool beyondBound = entry == held_.end() && held_.size() >= maximumObjects;
    if (beyondBound && kept == zonelessLeftOut_.end()) return;
    EdsObjectOccurrences read = objectOccurrences(object.get(), window, readUntil());
    if (read.zoneless && read.laterStart) {
        keepZoneless(key, object.get(), *read.laterStart);
    } else if (kept != zonelessLeftOut_.end()) {
        dropZoneless(kept);
    }
    if (beyondBound) return;
    // An event with nothing in the window (the view reaches beyond it) takes no room; a changed occurrence
    // is kept wherever it moved, as it stands in for the one its series gives.
    if (key.second.empty() && read.events.empty() && !read.cutAt) {
        if (entry != held_.end()) erase(entry);
        return;
    }
    if (entry == held_.end()) {
        entry = held_.emplace(std::move(key), Held{}).first;
    } else {
        uncount(entry);
    }
    Held& held = entry->second;
    held.object = read.cutAt || read.zoneless ? std::move(object) : nullptr;
    held.read = std::move(read);
    const auto earlier = [](const CalendarStoreEvent& one, const CalendarStoreEvent& other) {
        return one.startDate.secondsSinceReferenceDate < other.startDate.secondsSinceReferenceDate;
    };
    std::vector<CalendarStoreEvent>& events = held.read.events;
    if (!std::is_sorted(events.begin(), events.end(), earlier)) std::stable_sort(events.begin(), events.end(), earlier);
    countReplaced(entry);
    count(entry);
    trim();
}

void EdsCalendarOccurrences::erase(Entries::iterator entry) {
    uncount(entry);
    held_.erase(entry);
}

bool EdsCalendarOccurrences::LatestOrder::operator()(const Latest& one, const Latest& other) const {
    if (one.first != other.first) return one.first < other.first;
    return std::less<const ObjectKey*>()(&one.second->first, &other.second->first);
}

void EdsCalendarOccurrences::uncount(Entries::iterator entry) {
    const auto& [key, held] = *entry;
    const std::vector<CalendarStoreEvent>& events = held.read.events;
    shown_ -= events.size() - held.replaced;
    if (!events.empty()) latest_.erase({edsInstantOf(events.back().startDate), entry});
    if (!key.second.empty() && held.read.replaces)
        standDown({key.first, held.read.replaces->secondsSinceReferenceDate});
}

void EdsCalendarOccurrences::count(Entries::iterator entry) {
    const auto& [key, held] = *entry;
    const std::vector<CalendarStoreEvent>& events = held.read.events;
    shown_ += events.size() - held.replaced;
    if (!events.empty()) latest_.insert({edsInstantOf(events.back().startDate), entry});
    if (!key.second.empty() && held.read.replaces) standIn({key.first, held.read.replaces->secondsSinceReferenceDate});
}

void EdsCalendarOccurrences::countReplaced(Entries::iterator entry) {
    Held& held = entry->second;
    held.replaced = 0;
    if (!entry->first.second.empty()) return;
    for (const double start : replacedStarts(entry->first.first)) {
        held.replaced += startingAt(held.read.events, start);
    }
}

void EdsCalendarOccurrences::standIn(const Replaced& replaced) {
    if (!replaced_.contains(replaced)) {
        if (const auto series = held_.find({replaced.first, ""}); series != held_.end()) {
            const std::size_t hidden = startingAt(series->second.read.events, replaced.second);
            series->second.replaced += hidden;
            shown_ -= hidden;
        }
    }
    replaced_.insert(replaced);
}

void EdsCalendarOccurrences::standDown(const Replaced& replaced) {
    replaced_.erase(replaced_.find(replaced));
    if (replaced_.contains(replaced)) return;
    if (const auto series = held_.find({replaced.first, ""}); series != held_.end()) {
        const std::size_t shownAgain = startingAt(series->second.read.events, replaced.second);
        series->second.replaced -= shownAgain;
        shown_ += shownAgain;
    }
}

std::vector<double> EdsCalendarOccurrences::replacedStarts(const std::string& uid) const {
    std::vector<double> starts;
    for (auto replaced = replaced_.lower_bound({uid, -std::numeric_limits<double>::infinity()});
         replaced != replaced_.end() && replaced->first == uid; replaced = replaced_.upper_bound(*replaced)) {
        starts.push_back(replaced->second);
    }
    return starts;
}

// One occurrence at a time, the latest first, so that a trim costs the occurrences it leaves out.
void EdsCalendarOccurrences::trim() {
    if (shown_ <= maximumOccurrences) return;
    WallInstant earliestLeftOut;
    while (shown_ > maximumOccurrences) {
        const Entries::iterator entry = std::prev(latest_.end())->second;
        uncount(entry);
        Held& held = entry->second;
        const double start = startOf(held.read.events.back());
        earliestLeftOut = edsInstantOf(held.read.events.back().startDate);
        held.read.events.pop_back();
        if (entry->first.second.empty() && replaced_.contains({entry->first.first, start})) --held.replaced;
        // What it held beyond is left out, and read again only from the store, or from the object kept of one
        // the store places by a zone of its own.
        held.read.cutAt.reset();
        if (held.read.zoneless) {
            keepZoneless(entry->first, held.object.get(), earliestLeftOut);
        } else {
            held.object.reset();
        }
        if (held.read.events.empty() && entry->first.second.empty()) {
            held_.erase(entry);
        } else {
            count(entry);
        }
    }
    const WallInstant latest = std::prev(latest_.end())->first;
    allAtLatestStartHeld_ = earliestLeftOut != latest && (latestStart_ != latest || allAtLatestStartHeld_);
    latestStart_ = latest;
}

void EdsCalendarOccurrences::keepZoneless(const ObjectKey& key, ICalComponent* object, WallInstant leftOutFrom) {
    if (const auto kept = zonelessLeftOut_.find(key); kept != zonelessLeftOut_.end()) {
        zonelessByStart_.erase({kept->second.leftOutFrom, key});
        kept->second = {.leftOutFrom = leftOutFrom, .object = retained(object)};
        zonelessByStart_.emplace(leftOutFrom, key);
        return;
    }
    if (zonelessLeftOut_.size() >= maximumObjects) {
        // The later of the two is not kept.
        const auto latest = std::prev(zonelessByStart_.end());
        const WallInstant notKept = std::max(leftOutFrom, latest->first);
        zonelessNotKeptFrom_ = zonelessNotKeptFrom_ ? std::min(*zonelessNotKeptFrom_, notKept) : notKept;
        if (!(leftOutFrom < latest->first)) return;
        dropZoneless(zonelessLeftOut_.find(latest->second));
    }
    zonelessLeftOut_.emplace(key, ZonelessKept{.leftOutFrom = leftOutFrom, .object = retained(object)});
    zonelessByStart_.emplace(leftOutFrom, key);
}

EdsCalendarOccurrences::ZonelessCopies::iterator EdsCalendarOccurrences::dropZoneless(ZonelessCopies::iterator kept) {
    zonelessByStart_.erase({kept->second.leftOutFrom, kept->first});
    return zonelessLeftOut_.erase(kept);
}

void EdsCalendarOccurrences::remove(const std::vector<ObjectKey>& keys) {
    for (const auto& [uid, recurrence] : keys) {
        if (recurrence.empty()) {
            // The event's own object sorts first of its objects.
            for (auto kept = zonelessLeftOut_.lower_bound({uid, ""});
                 kept != zonelessLeftOut_.end() && kept->first.first == uid;)
                kept = dropZoneless(kept);
        } else if (const auto kept = zonelessLeftOut_.find({uid, recurrence}); kept != zonelessLeftOut_.end()) {
            dropZoneless(kept);
        }
        if (completeBefore_) {
            if (recurrence.empty()) {
                removedSince_.insert(uid);
            } else {
                changedSince_.insert({uid, recurrence});
            }
        }
        if (!recurrence.empty()) {
            if (const auto entry = held_.find({uid, recurrence}); entry != held_.end()) erase(entry);
            continue;
        }
        // The event's own object sorts first of its objects.
        auto entry = held_.lower_bound({uid, ""});
        while (entry != held_.end() && entry->first.first == uid) {
            const auto next = std::next(entry);
            erase(entry);
            entry = next;
        }
    }
    // The occurrences of a series that changed occurrences removed stood in for are shown again.
    trim();
}

void EdsCalendarOccurrences::readFrom(const EdsEventWindow& window) {
    std::vector<ObjectKey> cut;
    for (auto entry = held_.begin(); entry != held_.end();) {
        Held& held = entry->second;
        if (held.read.cutAt && !(window.from < *held.read.cutAt)) cut.push_back(entry->first);
        uncount(entry);
        std::vector<CalendarStoreEvent>& events = held.read.events;
        std::erase_if(events,
                      [&](const CalendarStoreEvent& event) { return !(window.from < edsInstantOf(event.endDate)); });
        if (entry->first.second.empty() && events.empty() && !held.read.cutAt) {
            entry = held_.erase(entry);
        } else {
            countReplaced(entry);
            count(entry);
            ++entry;
        }
    }
    for (ObjectKey& key : cut) {
        const auto entry = held_.find(key);
        // Read from its object again, which it keeps while it stays cut short.
        if (entry != held_.end()) put(std::move(key), std::move(entry->second.object), window);
    }
}

std::optional<WallInstant> EdsCalendarOccurrences::nextCut() const {
    std::optional<WallInstant> earliest = latestStart_;
    for (const auto& [key, held] : held_) {
        if (held.read.cutAt && (!earliest || *held.read.cutAt < *earliest)) earliest = held.read.cutAt;
    }
    return earliest;
}

void EdsCalendarOccurrences::collect(EarliestOccurrences& found) const {
    forEach([&found](const CalendarStoreEvent& event) { found.add(event); });
}

void EdsCalendarOccurrences::forEach(const std::function<void(const CalendarStoreEvent&)>& visit) const {
    for (const auto& [key, held] : held_) {
        const std::vector<double> replaced = key.second.empty() ? replacedStarts(key.first) : std::vector<double>{};
        for (const CalendarStoreEvent& event : held.read.events) {
            if (!std::binary_search(replaced.begin(), replaced.end(), startOf(event))) visit(event);
        }
    }
}

void EdsCalendarOccurrences::clear() {
    latest_.clear();
    held_.clear();
    replaced_.clear();
    shown_ = 0;
    latestStart_.reset();
    zonelessLeftOut_.clear();
    zonelessByStart_.clear();
    zonelessNotKeptFrom_.reset();
    completeBefore_.reset();
    asked_.reset();
    nextSpanDue_ = false;
    changedSince_.clear();
    removedSince_.clear();
}

}  // namespace nimbrel
