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

// A line is one line: the breaks of a text shown on the island become spaces.
std::string oneLine(std::string text) {
    for (char& character : text) {
        if (character == '\n' || character == '\r') character = ' ';
    }
    return text;
}

}  // namespace

HeadlessReporter::HeadlessReporter(const HUDStore& store, std::ostream& out, Reading reading)
    : out_(out),
      reading_(std::move(reading)),
      modeObservation_(store.mode().addObserver([this](const HUDMode& mode) { reportMode(mode); })),
      eventObservation_(store.activeEvent().addObserver([this](const auto& event) { reportActiveEvent(event); })) {}

// A peek is told by the line of the event it shows.
void HeadlessReporter::reportMode(const HUDMode& mode) {
    if (mode.kind() == HUDMode::Kind::peek) return;
    out_ << "mode " << modeName(mode.kind()) << std::endl;
}

void HeadlessReporter::reportActiveEvent(const std::optional<HUDEvent>& event) {
    if (!event) return;
    out_ << "peek  " << rawValue(event->kind()) << "  " << oneLine(reading_(*event)) << std::endl;
}

}  // namespace nimbrel
