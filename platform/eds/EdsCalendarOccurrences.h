#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <libecal/libecal.h>

#include "core/calendar/EarliestOccurrences.h"
#include "platform/eds/EdsEventOccurrences.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// What the view of one event calendar has given, kept as the view changes: the occurrences of each of its
// objects in the window (not the objects themselves), so that a change costs the work of the objects it
// names, whatever the calendar holds. An event cut short by its bound keeps its object, to be read again
// from a later moment; an event with no occurrence in the window is not kept. Bounded: at most
// `maximumObjects` objects and `maximumOccurrences` occurrences in all; what comes beyond is left out.
// Used on the store session's thread.
class EdsCalendarOccurrences {
public:
    static constexpr std::size_t maximumObjects = 10'000;
    static constexpr std::size_t maximumOccurrences = EarliestOccurrences::maximumPerWindow;
    // An object: its event's identifier, and the changed occurrence it is (empty for the event itself).
    using ObjectKey = std::pair<std::string, std::string>;

    // Reads the objects added or changed in `window`.
    void change(std::vector<GObjectPointer<ICalComponent>> objects, const EdsEventWindow& window);
    // Removes the objects named; a key without a changed occurrence names the event with all of them.
    void remove(const std::vector<ObjectKey>& keys);
    // Reads again, from `window.from`, the events cut short whose last occurrence kept starts by then.
    void readCutEventsAgain(const EdsEventWindow& window);
    // The start of the earliest last occurrence of an event cut short; none when none was.
    std::optional<WallInstant> nextCut() const;
    // Adds every occurrence held to `found`, a changed occurrence standing in for the occurrence of its series
    // that starts at its recurrence instant.
    void collect(EarliestOccurrences& found) const;
    // Calls `visit` with each occurrence `collect` adds, in the same order.
    void forEach(const std::function<void(const CalendarStoreEvent&)>& visit) const;
    // How many occurrences it holds: at least as many as `collect` adds.
    std::size_t size() const { return occurrences_; }
    void clear();

private:
    struct Held {
        EdsObjectOccurrences read;
        // Kept while its occurrences were cut short.
        GObjectPointer<ICalComponent> object;
    };
    void put(ObjectKey key, GObjectPointer<ICalComponent> object, const EdsEventWindow& window);
    void erase(std::map<ObjectKey, Held>::iterator entry);

    std::map<ObjectKey, Held> held_;
    std::size_t occurrences_ = 0;
};

}  // namespace nimbrel
