#include "platform/eds/EdsCalendarOccurrences.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/text/OutsideText.h"
#include "platform/eds/EdsLibraries.h"

namespace nimbrel {

void EdsCalendarOccurrences::change(std::vector<GObjectPointer<ICalComponent>> objects, const EdsEventWindow& window) {
    for (GObjectPointer<ICalComponent>& object : objects) {
        const char* uid = eds().i_cal_component_get_uid(object.get());
        // An identifier longer than any text the program keeps is refused with its object.
        if (uid == nullptr || std::strlen(uid) > OutsideText::maximumLength) continue;
        ObjectKey key{uid, objectRecurrenceKey(object.get())};
        put(std::move(key), std::move(object), window);
    }
}

void EdsCalendarOccurrences::put(ObjectKey key, GObjectPointer<ICalComponent> object, const EdsEventWindow& window) {
    auto entry = held_.find(key);
    if (entry == held_.end() && held_.size() >= maximumObjects) return;
    EdsObjectOccurrences read = objectOccurrences(object.get(), window);
    // An event with nothing in the window (the view reaches beyond it) takes no room; a changed occurrence
    // is kept wherever it moved, as it stands in for the one its series gives.
    if (key.second.empty() && read.events.empty() && !read.cutAt) {
        if (entry != held_.end()) erase(entry);
        return;
    }
    const std::size_t before = entry != held_.end() ? entry->second.read.events.size() : 0;
    const std::size_t room = maximumOccurrences - (occurrences_ - before);
    if (read.events.size() > room) read.events.resize(room);
    occurrences_ = occurrences_ - before + read.events.size();
    if (entry == held_.end()) entry = held_.emplace(std::move(key), Held{}).first;
    Held& held = entry->second;
    held.object = read.cutAt ? std::move(object) : nullptr;
    held.read = std::move(read);
}

void EdsCalendarOccurrences::erase(std::map<ObjectKey, Held>::iterator entry) {
    occurrences_ -= entry->second.read.events.size();
    held_.erase(entry);
}

void EdsCalendarOccurrences::remove(const std::vector<ObjectKey>& keys) {
    for (const auto& [uid, recurrence] : keys) {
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
}

void EdsCalendarOccurrences::readCutEventsAgain(const EdsEventWindow& window) {
    for (auto& [key, held] : held_) {
        if (!held.read.cutAt || window.from < *held.read.cutAt) continue;
        // Read from its object again, which it keeps while it stays cut short.
        GObjectPointer<ICalComponent> object = std::move(held.object);
        put(key, std::move(object), window);
    }
}

std::optional<WallInstant> EdsCalendarOccurrences::nextCut() const {
    std::optional<WallInstant> earliest;
    for (const auto& [key, held] : held_) {
        if (held.read.cutAt && (!earliest || *held.read.cutAt < *earliest)) earliest = held.read.cutAt;
    }
    return earliest;
}

void EdsCalendarOccurrences::collect(EarliestOccurrences& found) const {
    forEach([&found](const CalendarStoreEvent& event) { found.add(event); });
}

void EdsCalendarOccurrences::forEach(const std::function<void(const CalendarStoreEvent&)>& visit) const {
    const auto earlier = [](const Date& one, const Date& other) {
        return one.secondsSinceReferenceDate < other.secondsSinceReferenceDate;
    };
    // The starts of an event's occurrences that changed occurrences stand in for.
    std::vector<Date> replaced;
    for (auto entry = held_.begin(); entry != held_.end(); ++entry) {
        const auto& [key, held] = *entry;
        replaced.clear();
        // An event's own object sorts first of its objects, its changed occurrences after it.
        for (auto changed = std::next(entry);
             key.second.empty() && changed != held_.end() && changed->first.first == key.first; ++changed) {
            if (changed->second.read.replaces) replaced.push_back(*changed->second.read.replaces);
        }
        std::sort(replaced.begin(), replaced.end(), earlier);
        for (const CalendarStoreEvent& event : held.read.events) {
            if (!std::binary_search(replaced.begin(), replaced.end(), event.startDate, earlier)) visit(event);
        }
    }
}

void EdsCalendarOccurrences::clear() {
    held_.clear();
    occurrences_ = 0;
}

}  // namespace nimbrel
