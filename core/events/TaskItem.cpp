/*
 * Compares to-dos by canonical text and due value; a due date never equals an instant, even on
 * that day.
 */
#include "core/events/TaskItem.h"

#include "core/text/CanonicalText.h"

namespace nimbrel {

bool TaskItem::operator==(const TaskItem& other) const {
    return canonicallyEqual(id, other.id) && canonicallyEqual(title, other.title) && due == other.due &&
           canonicallyEqualOptional(listName, other.listName) && canonicallyEqualOptional(tag, other.tag);
}

}  // namespace nimbrel
