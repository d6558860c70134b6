#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// A script of the program as the simulated players understand it: the text recognised, byte for byte,
// and reduced to what it asks. Any text the program does not send is not a program.
struct SimulatedScriptProgram {
    // The application the script is sent to: a music player or the to-do application.
    enum class Player { music, spotify, toDoApplication };
    enum class Operation {
        // Answers `answer` and touches no player (the guard's answer for an identifier it refuses).
        answer,
        metadata,
        artwork,
        playPause,
        nextTrack,
        previousTrack,
        // Sets the flag to `flag`.
        shuffle,
        favorite,
        // Moves to `position` seconds.
        seek,
        // The to-do application's Today list.
        todayToDos,
        // Marks the to-do whose id is `answer` done.
        completeToDo,
    };

    // The running-application check in front of the script.
    struct Guard {
        std::string applicationID;
        std::string missingReply;

        bool operator==(const Guard&) const = default;
    };

    // Seconds each command to an application may wait for its reply.
    int timeoutSeconds = 0;
    std::optional<Guard> guard{};
    Operation operation = Operation::answer;
    Player player = Player::music;
    bool flag = false;
    long long position = 0;
    std::string answer{};

    bool operator==(const SimulatedScriptProgram&) const = default;

    // The program of a compiled text; none for any text the program does not send.
    static std::optional<SimulatedScriptProgram> recognise(std::string_view text);
};

}  // namespace nimbrel
