#include "app/shell/SimulatedUserCommands.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/shell/ActionDispatcher.h"
#include "app/shell/AppEnvironment.h"
#include "core/json/UntrustedJSON.h"
#include "core/settings/SettingsRecordCoding.h"

namespace nimbrel {

namespace {

// The edit's sections and members replace the document's; the rest stays as it is.
void applyEdit(SettingsSchema& document, const nlohmann::json& edit) {
    nlohmann::json encoded = encodeSettingsRecord(document);
    encoded.merge_patch(edit);
    if (auto edited = decodeSettingsRecord<SettingsSchema>(encoded)) {
        document = std::move(*edited);
    }
}

// As the island's timer action: through the dispatcher, which runs it only while timer actions are
// available.
void startTimer(AppEnvironment& environment, double seconds) {
    const auto dispatcher = environment.registry().lookup<ActionDispatcher>();
    const auto total = Duration::fromSeconds(seconds);
    if (dispatcher && total) {
        dispatcher->perform({.id = "timer.start", .kind = HUDActionKind::timerStart(*total), .isPrimary = true});
    }
}

}  // namespace

SimulatedUserCommands::SimulatedUserCommands(SimulatedSystem& system, std::weak_ptr<AppEnvironment> environment)
    : system_(system),
      environment_(std::move(environment)),
      handled_(system.state().user),
      subscription_(system.observe([this](const std::vector<SimulatedSection>& changed) {
          if (std::ranges::find(changed, SimulatedSection::user) != changed.end()) {
              handle(system_.state().user);
          }
      })) {}

void SimulatedUserCommands::handle(const SimulatedUserState& user) {
    const auto environment = environment_.lock();
    if (!environment) {
        return;
    }
    if (user.testEventRequests != handled_.testEventRequests) {
        environment->submitTestEvent();
    }
    if (user.timerStartRequests != handled_.timerStartRequests) {
        startTimer(*environment, user.timerSeconds);
    }
    if (user.settingsEditRequests != handled_.settingsEditRequests) {
        // The merge recurses as deep as the edit nests: an edit nested deeper than any settings
        // document is refused before it.
        const auto edit = parseUntrustedJSON(user.settingsEdit, SimulatedUserState::maximumSettingsEditNesting);
        if (edit && edit->is_object()) {
            environment->settings().update([&](SettingsSchema& document) { applyEdit(document, *edit); });
        }
    }
    handled_ = user;
}

}  // namespace nimbrel
