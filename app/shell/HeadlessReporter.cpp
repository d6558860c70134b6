#include "app/shell/HeadlessReporter.h"

namespace nimbrel {

namespace {

const char* modeName(HUDMode::Kind kind) {
    switch (kind) {
    case HUDMode::Kind::hidden:
        return "hidden";
    case HUDMode::Kind::compact:
        return "compact";
    case HUDMode::Kind::peek:
        return "peek";
    case HUDMode::Kind::expanded:
        return "expanded";
    case HUDMode::Kind::pinned:
        return "pinned";
    }
    return "";
}

}  // namespace

HeadlessReporter::HeadlessReporter(const HUDStore& store, std::ostream& out)
    : out_(out),
      shown_(store.activeEvent().value()),
      modeObservation_(store.mode().addObserver([this](const HUDMode& mode) { reportMode(mode); })),
      eventObservation_(store.activeEvent().addObserver([this](const auto& event) { reportActiveEvent(event); })) {}

void HeadlessReporter::reportMode(const HUDMode& mode) {
    out_ << "mode " << modeName(mode.kind());
    if (const auto id = mode.peekEventID()) {
        out_ << ' ' << id->string();
    }
    out_ << std::endl;
}

void HeadlessReporter::reportActiveEvent(const std::optional<HUDEvent>& event) {
    if (shown_ && (!event || event->id() != shown_->id())) {
        out_ << "dismissed " << shown_->id().string() << std::endl;
    }
    if (event) {
        writeEvent(shown_ && shown_->id() == event->id() ? "updated" : "presented", *event);
    }
    shown_ = event;
}

void HeadlessReporter::writeEvent(const char* what, const HUDEvent& event) {
    out_ << what << ' ' << event.id().string() << ' ' << rawValue(event.kind()) << ' ' << event.semanticKey()
         << std::endl;
}

}  // namespace nimbrel
