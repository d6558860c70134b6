/*
 * Compares messages field by field, with canonical text equivalence in place of byte equality for
 * all three texts.
 */
#include "core/events/MessageContent.h"

#include "core/text/CanonicalText.h"

namespace nimbrel {

bool MessageContent::operator==(const MessageContent& other) const {
    return canonicallyEqual(title, other.title) && canonicallyEqualOptional(detail, other.detail) &&
           canonicallyEqualOptional(symbolName, other.symbolName);
}

}  // namespace nimbrel
