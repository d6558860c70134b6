#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <libecal/libecal.h>

#include "core/calendar/EarliestOccurrences.h"
#include "core/time/Duration.h"
#include "core/time/WallInstant.h"
#include "platform/eds/EdsEventOccurrences.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// What the view of one event calendar has given, kept as the view changes: the occurrences of each of its
// objects in the window (not the objects themselves), so that a change costs the work of the objects it
// names, whatever the calendar holds. An event cut short by its bound keeps its object, to be read again
// from a later moment; an event with no occurrence in the window is not kept. A changed occurrence stands
// in for the occurrence of its series that starts at its recurrence instant, which is then neither shown
// nor counted. Bounded: of all the occurrences it shows the `maximumOccurrences` that start first, whatever
// order the objects come in or change in (the latest held go first, one at a time, each object's latest
// known); once some were left out, no later one is read. The objects left out are not kept, but for those
// the store places by a zone of its own, which it may place outside any span it is asked for: when fewer
// are held again (an object removed or changed, the moment read from passed), the store is asked for those
// that occur in a span from the latest start held on (`leftOutMayReturn`), every occurrence that starts
// earlier being held, and the objects kept are read again up to its end; then the next span, twice as long,
// until the bound is reached again or the window ends. At most `maximumObjects` objects, twice as many as occurrences,
// so that only changed occurrences standing in for one outside the window can fill them: an object beyond them is left
// out, but for the copy kept of one the store places by a zone of its own, which a change brings up to date. Of those
// copies at most `maximumObjects` too, of the objects whose occurrences left out start first. Used on the store
// session's thread.
class EdsCalendarOccurrences {
public:
    static constexpr std::size_t maximumOccurrences = EarliestOccurrences::maximumPerWindow;
    static constexpr std::size_t maximumObjects = 2 * maximumOccurrences;
    // An object: its event's identifier, and the changed occurrence it is (empty for the event itself).
    using ObjectKey = std::pair<std::string, std::string>;
    // The first span the store is asked for what was left out: the store works out each series that
    // starts earlier up to the span's end, and a write to the calendar waits for its answer.
    static constexpr Duration firstLeftOutSpan = Duration::seconds(3600);

    // A span of the window whose objects the store is asked for: from `from` to `until`.
    struct LeftOutSpan {
        WallInstant from;
        WallInstant until;
        // An object whose times the store places by a zone of its own (`EdsObjectOccurrences::zoneless`) may
        // occur in the span without being kept: the store is to be asked with margins on both sides that cover
        // any zone.
        bool zoneless = false;
    };

    // Reads the objects added or changed in `window`.
    void change(std::vector<GObjectPointer<ICalComponent>> objects, const EdsEventWindow& window);
    // Removes the objects named; a key without a changed occurrence names the event with all of them.
    void remove(const std::vector<ObjectKey>& keys);
    // Leaves out the occurrences that end by `window.from`, and reads again from then the events cut short
    // whose last occurrence kept starts by then.
    void readFrom(const EdsEventWindow& window);
    // Some occurrences were left out for the bound, and fewer than it are held, or the answer for a span
    // left fewer: those left out may be among the first, and only the store holds their objects.
    bool leftOutMayReturn() const { return (latestStart_ && shown_ < maximumOccurrences) || nextSpanDue_; }
    // Reads again what was left out, once it may return, a span at a time: answers the span of `window` the
    // store is to be asked for the objects that occur in, every occurrence that starts earlier being held
    // (`completeBefore`). The first span starts just after the latest start held when none that starts then
    // was left out, else at that start, and lasts `firstLeftOutSpan`; each next starts where the last
    // ended and lasts twice as long; a span overtaken by a change is asked again from the earlier of its start
    // and that start. No span starts before the moment read from, nor goes past the window's end; one that
    // reaches past the first start left out of an object the store places by a zone of its own that was not
    // kept is `zoneless`. Until `leftOutRead` an object changed is read up to the span's end.
    LeftOutSpan readLeftOut(const EdsEventWindow& window);
    // The store's answer: its objects that occur in the span. Each is read up to the span's end, but for
    // those changed or removed since `readLeftOut`, of which what the view gave since is the later, and so is
    // each object kept that the store places by a zone of its own. Then
    // every occurrence that starts before the span's end is held: unless the bound is reached again or the
    // window ends there, the next span may be read (`leftOutMayReturn`).
    void leftOutRead(std::vector<GObjectPointer<ICalComponent>> objects, const EdsEventWindow& window);
    // While what was left out is read again: every occurrence that starts before it is held.
    std::optional<WallInstant> completeBefore() const { return completeBefore_; }
    // The start of the earliest last occurrence of an event cut short, or of the latest occurrence held once
    // some were left out for the bound; none when nothing was cut.
    std::optional<WallInstant> nextCut() const;
    // Adds every occurrence held to `found`, a changed occurrence standing in for the occurrence of its series
    // that starts at its recurrence instant.
    void collect(EarliestOccurrences& found) const;
    // Calls `visit` with each occurrence `collect` adds, in the same order.
    void forEach(const std::function<void(const CalendarStoreEvent&)>& visit) const;
    // How many occurrences it shows: as many as `collect` adds.
    std::size_t size() const { return shown_; }
    void clear();

private:
    struct Held {
        // Its occurrences in order of their starts.
        EdsObjectOccurrences read;
        // Kept while its occurrences were cut short by the event's bound, and while the store places it by a
        // zone of its own.
        GObjectPointer<ICalComponent> object;
        // Of an event's own object: how many of its occurrences held its changed occurrences held stand in for.
        std::size_t replaced = 0;
    };
    using Entries = std::map<ObjectKey, Held>;
    // The start of an object's latest occurrence held, and the object.
    using Latest = std::pair<WallInstant, Entries::iterator>;
    // By start, then by object.
    struct LatestOrder {
        bool operator()(const Latest& one, const Latest& other) const;
    };
    // An event's identifier, and the start of an occurrence of its series that a changed occurrence stands
    // in for (seconds since the reference date).
    using Replaced = std::pair<std::string, double>;

    // An object the store places by a zone of its own of which some occurrences in the window are left out:
    // the start of the first of them, and the object.
    struct ZonelessKept {
        WallInstant leftOutFrom;
        GObjectPointer<ICalComponent> object;
    };
    using ZonelessCopies = std::map<ObjectKey, ZonelessKept>;

    // The key of the store's object; none for one refused.
    static std::optional<ObjectKey> keyOf(ICalComponent* object);
    void put(ObjectKey key, GObjectPointer<ICalComponent> object, const EdsEventWindow& window);
    void erase(Entries::iterator entry);
    // Takes the object's occurrences out of the count and the latest, and a changed occurrence's stand-in,
    // before they change; `count` puts them back, with the count of an event's replaced occurrences as it is.
    void uncount(Entries::iterator entry);
    void count(Entries::iterator entry);
    // Counts anew which of an event's occurrences its changed occurrences stand in for.
    void countReplaced(Entries::iterator entry);
    // The changed occurrence stands in for its series' occurrence from now on, or no longer: the first to
    // stand in for a start hides the series' occurrences there, the last to leave shows them again.
    void standIn(const Replaced& replaced);
    void standDown(const Replaced& replaced);
    // The starts a changed occurrence of the event stands in for, in order.
    std::vector<double> replacedStarts(const std::string& uid) const;
    // Leaves out the latest held until `maximumOccurrences` are shown, and the objects left without
    // occurrences that stand in for none.
    void trim();
    // Keeps the object, one the store places by a zone of its own of which the occurrences from `leftOutFrom` on
    // are left out. Of those, the `maximumObjects` whose occurrences left out start first are kept: the spans
    // asked reach the bound again before they reach those of an object not kept, unless many kept go first.
    void keepZoneless(const ObjectKey& key, ICalComponent* object, WallInstant leftOutFrom);
    // Forgets the copy; answers the one after it.
    ZonelessCopies::iterator dropZoneless(ZonelessCopies::iterator kept);
    // The latest start an object is read up to, if any.
    std::optional<WallInstant> readUntil() const;

    Entries held_;
    // How many occurrences it shows.
    std::size_t shown_ = 0;
    // Of each object that holds occurrences, in order: the last is the latest occurrence held.
    std::set<Latest, LatestOrder> latest_;
    // Of each changed occurrence held that names the start it stands in for.
    std::multiset<Replaced> replaced_;
    // Once occurrences were left out for the bound: the latest start held. None left out starts earlier,
    // and none held later.
    std::optional<WallInstant> latestStart_;
    // Whether every occurrence that starts at `latestStart_` is held: the bound may fall among those that
    // start together.
    bool allAtLatestStartHeld_ = false;
    // The objects the store places by a zone of its own of which some occurrences in the window are left out.
    ZonelessCopies zonelessLeftOut_;
    // The same, by the start of the first occurrence left out.
    std::set<std::pair<WallInstant, ObjectKey>> zonelessByStart_;
    // The earliest start of an occurrence left out of such an object that is not kept, until nothing is left
    // out: a span that reaches past it is asked with both margins.
    std::optional<WallInstant> zonelessNotKeptFrom_;
    // While what was left out is read again: the start before which every occurrence is held, the last span
    // asked (objects are read up to its end), whether its answer left the next span to ask, the objects
    // changed or removed since it was asked, and the events removed with all their objects since.
    std::optional<WallInstant> completeBefore_;
    std::optional<LeftOutSpan> asked_;
    bool nextSpanDue_ = false;
    std::set<ObjectKey> changedSince_;
    std::set<std::string> removedSince_;
};

}  // namespace nimbrel
