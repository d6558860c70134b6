#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AppleScriptEngine.h"
#include "platform/MprisPlayerBus.h"

namespace nimbrel {

// The script engine of the real players: the MPRIS 2 players of the session bus. It compiles exactly
// the program's own player scripts (the same texts the simulated engine knows) and answers them from
// the player each provider stands for: the streaming player is "org.mpris.MediaPlayer2.spotify", Music
// is the first other MPRIS player by name, preferring one that is playing. The running-application
// guard asks the bus whether that player is present. Metadata comes from the player's properties in the
// scripts' reply format; commands are PlayPause, Next, Previous, SetPosition (Seek when the track has no
// id) and the Shuffle property; a favourite, which MPRIS has no form of, and shuffle on a player without
// the property answer the unsupported token. Music's cover art is read from a local mpris:artUrl file.
// A bus that does not answer within the script's time-out fails with -1712, a player that left with
// -600, a refused call with -1743.
//
// Scripts run on the runner's executor thread: each engine has its own connection to the bus
// (MprisPlayerBus) that only blocking calls use, so no QObject of the engine lives on that thread.
class MprisAppleScriptEngine final : public AppleScriptEngine {
public:
    // Connects to `busAddress`, or to the session bus when none is given.
    explicit MprisAppleScriptEngine(std::optional<std::string> busAddress = std::nullopt);

    // Whether the bus connection stands.
    bool isConnected() const;

    std::unique_ptr<CompiledAppleScript> compile(std::string_view text) override;

private:
    std::shared_ptr<MprisPlayerBus> bus_;
};

}  // namespace nimbrel
