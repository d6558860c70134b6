#include "core/events/HUDEvent.h"

#include "core/text/CanonicalText.h"

namespace nimbrel {

HUDEvent::HUDEvent(Uuid id, SourceID sourceID, HUDKind kind, std::string semanticKey, HUDPriority priority,
                   HUDContent content, std::vector<HUDActionDescriptor> actions, MonotonicInstant createdAt,
                   std::optional<Duration> peekDuration, std::optional<Duration> staleAfter,
                   DataSensitivity sensitivity)
    : id_(id),
      sourceID_(std::move(sourceID)),
      kind_(kind),
      semanticKey_(std::move(semanticKey)),
      priority_(priority),
      content_(std::move(content)),
      actions_(std::move(actions)),
      createdAt_(createdAt),
      peekDuration_(peekDuration),
      staleAfter_(staleAfter),
      sensitivity_(sensitivity) {}

HUDEvent HUDEvent::replacingID(const Uuid& id) const {
    HUDEvent copy = *this;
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
