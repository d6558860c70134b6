/*
 * Turns a zone's rule into plain transitions and gives the rule that holds after them. expanded
 * gathers the stored transitions and the rule's yearly changes in one list, then keeps those that
 * alter the offset.
 */
#include "core/time/ZoneTimeline.h"

namespace nimbrel {

// The C library counts by the rule from the instant of the last transition on, whatever offset that transition
// named.
ZoneTimeline ZoneTimeline::expanded() const {
    ZoneTimeline written{.initial = initial, .transitions = {}, .rule = std::nullopt};
    std::vector<ZoneTransition> all = transitions;
    if (rule) {
        std::int64_t from = utcYearStart(firstYearOfRule);
        if (all.empty()) {
            written.initial = rule->offsetAt(from);
        } else {
            from = all.back().at;
            all.back().to = rule->offsetAt(from);
        }
        for (int year = utcYearOf(from); year <= lastYearOfChanges; ++year) {
            for (const ZoneTransition& change : rule->changesIn(year)) {
                // The offset taken at `from` already reflects changes up to that instant; adding
                // them again would put earlier times after it.
                if (change.at > from) all.push_back(change);
            }
        }
    }
    ZoneOffset current = written.initial;
    for (const ZoneTransition& change : all) {
        // Compared with the last offset kept, so a repeated offset adds no transition.
        if (change.to == current) continue;
        current = change.to;
        written.transitions.push_back(change);
    }
    return written;
}

PosixZoneRule ZoneTimeline::lastRule() const {
    if (rule) return *rule;
    return PosixZoneRule::fixed((transitions.empty() ? initial : transitions.back().to).utcOffset);
}

}  // namespace nimbrel
