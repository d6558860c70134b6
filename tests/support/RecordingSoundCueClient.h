#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cues/SoundCueClient.h"

namespace nimbrel::testing_support {

// A cue client that records what it is asked: every call in order ("play <name> <volume>", "stop"). It
// knows the program's cues except those the test puts in `missing`.
class RecordingSoundCueClient final : public SoundCueClient {
public:
    std::set<std::string, std::less<>> missing;
    std::vector<std::string> calls;

    bool play(std::string_view name, double volume) override {
        calls.push_back("play " + std::string(name) + ' ' + std::to_string(volume).substr(0, 3));
        return isKnownCue(name) && !missing.contains(name);
    }
    void stop() override { calls.emplace_back("stop"); }
};

}  // namespace nimbrel::testing_support
