#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/MediaProvider.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Subscription.h"
#include "platform/mpris/MprisPlayerClient.h"

namespace nimbrel {

// A music player of the session bus as the media source asks it: each call is the player client's
// request, awaited without blocking (at most the bus's call time-out) and resumed on the main executor;
// a cancelled awaiting task ends its call at once. Main thread only; the executor outlives the calls.
class MprisMediaProvider final : public MediaProvider {
public:
    MprisMediaProvider(std::shared_ptr<const MprisPlayerClient> player, Executor& mainExecutor);

    MediaProviderID id() const override { return player_->id(); }
    MediaPlayerPresence presence() const override { return player_->presence(); }
    std::optional<std::string> identity() const override { return player_->identity(); }
    // The player's desktop entry, which names the application as the window in front's class does.
    std::optional<std::string> applicationID() const override { return player_->desktopEntry(); }

    MediaCall<MediaFetchResult> fetchSnapshot() override;
    MediaCall<MediaActionResult> perform(MediaAction action) override;
    MediaCall<std::optional<std::string>> fetchArtworkData() override;

    // Hears the player change while its bus is followed.
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> observer) const {
        return player_->addChangeObserver(std::move(observer));
    }

private:
    std::shared_ptr<const MprisPlayerClient> player_;
    Executor& mainExecutor_;
};

}  // namespace nimbrel
