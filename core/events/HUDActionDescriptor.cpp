/*
 * Defines equality and hashing for action descriptors over the same three fields, so that equal
 * descriptors hash alike.
 */
#include "core/events/HUDActionDescriptor.h"

#include "core/events/HashCombine.h"
#include "core/text/CanonicalText.h"

namespace nimbrel {

bool HUDActionDescriptor::operator==(const HUDActionDescriptor& other) const {
    return canonicallyEqual(id, other.id) && kind == other.kind && isPrimary == other.isPrimary;
}

}  // namespace nimbrel

std::size_t std::hash<nimbrel::HUDActionDescriptor>::operator()(
    const nimbrel::HUDActionDescriptor& descriptor) const noexcept {
    // The id is hashed with canonicalHash because operator== compares it canonically; hashing its
    // raw bytes could separate equal descriptors.
    std::size_t seed = nimbrel::canonicalHash(descriptor.id);
    nimbrel::hashCombine(seed, descriptor.kind.hash());
    nimbrel::hashCombine(seed, std::hash<bool>{}(descriptor.isPrimary));
    return seed;
}
