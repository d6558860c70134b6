/*
 * Builds events from their named fields, copies them under a new id and compares them.
 */
#include "core/events/HUDEvent.h"

#include "core/text/CanonicalText.h"

namespace nimbrel {

// The fields arrive by value, so texts, content and actions can be moved out of them without
// touching the caller's own objects.
HUDEvent::HUDEvent(Fields fields)
    : id_(*fields.id),
      sourceID_(std::move(*fields.sourceID)),
      kind_(*fields.kind),
      semanticKey_(std::move(*fields.semanticKey)),
      priority_(*fields.priority),
      content_(std::move(*fields.content)),
      actions_(std::move(fields.actions)),
      createdAt_(*fields.createdAt),
      peekDuration_(fields.peekDuration),
      staleAfter_(fields.staleAfter),
      sensitivity_(*fields.sensitivity) {}

HUDEvent HUDEvent::replacingID(const Uuid& id) const {
    HUDEvent copy = *this;
    // The semantic key and creation time stay the same, so the copy still coalesces with the
    // original and is no younger.
    copy.id_ = id;
    return copy;
}

bool HUDEvent::operator==(const HUDEvent& other) const {
    return id_ == other.id_ && sourceID_ == other.sourceID_ && kind_ == other.kind_ &&
           canonicallyEqual(semanticKey_, other.semanticKey_) && priority_ == other.priority_ &&
           content_ == other.content_ && actions_ == other.actions_ && createdAt_ == other.createdAt_ &&
           peekDuration_ == other.peekDuration_ && staleAfter_ == other.staleAfter_ &&
           sensitivity_ == other.sensitivity_;
}

}  // namespace nimbrel
