/*
 * Reduces a script text to the one operation it asks for, or to nothing when the text departs
 * anywhere from the forms known here. The text is peeled from the outside in: the time-out
 * wrapper, then either a bare quoted answer or an optional running-application guard, then the
 * script proper. That core is tried as a known read, as a command with its result line and,
 * without a guard, as a to-do completion. The helpers shorten a string_view as they match, so each
 * step sees only what is left.
 */
#include "platform/simulated/SimulatedScriptProgram.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace nimbrel {

namespace {

using Operation = SimulatedScriptProgram::Operation;
using Player = SimulatedScriptProgram::Player;

// The multi-line scripts are known by their length and FNV-1a hash, taken from the texts as the
// players expect them; a script constant that differs by one byte does not compile.
struct KnownText {
    // Compared before the hash, so a text is hashed only when its length fits a row.
    std::size_t length;
    std::uint64_t hash;
    Player player;
    Operation operation;
    // Reaches the program for command rows only; body builds its reads without it.
    bool flag;
};

constexpr std::array knownTexts{
    KnownText{1403, 0xb6d535adb904f013, Player::music, Operation::metadata, false},
    KnownText{91, 0x0a6971ca54dbc4e0, Player::music, Operation::favorite, true},
    KnownText{92, 0xf7e3c8d36315dcc5, Player::music, Operation::favorite, false},
    KnownText{278, 0x73d234e8b9666417, Player::music, Operation::artwork, false},
    KnownText{1323, 0x4c74e12666b098aa, Player::spotify, Operation::metadata, false},
    KnownText{131, 0xc1ef951405079484, Player::spotify, Operation::shuffle, true},
    KnownText{132, 0x7e6bbab9f4c29881, Player::spotify, Operation::shuffle, false},
    KnownText{902, 0x7380cf2771c67559, Player::toDoApplication, Operation::todayToDos, false},
};

// Each byte is folded in by an xor and then a multiplication that wraps modulo 2^64. The hashes in
// knownTexts depend on that order, which is what tells FNV-1a from FNV-1.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // would disturb the upper bits of the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
    }
    return hash;
}

// Removes `prefix` from the front of `text`; false, leaving it, when it is not there.
bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// A decimal integer without sign or leading zeros, up to `maximum`.
template <typename Integer>
std::optional<Integer> plainInteger(std::string_view text, Integer maximum) {
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit without an error, so the comparison with the end is
    // what refuses "12x". "007" falls to the leading-zero test, while a single "0" passes. The
    // empty test must stand before front(), which needs a character.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        (text.size() > 1 && text.front() == '0') || value > maximum) {
        return std::nullopt;
    }
    return value;
}

// "tell application "<Music|Spotify>" to <command>".
std::optional<SimulatedScriptProgram> tellCommand(std::string_view text) {
    SimulatedScriptProgram program;
    if (consume(text, "tell application \"Music\" to ")) {
        program.player = Player::music;
    } else if (consume(text, "tell application \"Spotify\" to ")) {
        program.player = Player::spotify;
    } else {
        return std::nullopt;
    }
    if (text == "playpause") {
        program.operation = Operation::playPause;
    } else if (text == "next track") {
        program.operation = Operation::nextTrack;
    } else if (text == "previous track") {
        // Shuffle as a one-line command exists for Music alone; Spotify's is found through
        // knownTexts.
        program.operation = Operation::previousTrack;
    } else if (program.player == Player::music &&
               (text == "set shuffle enabled to true" || text == "set shuffle enabled to false")) {
        program.operation = Operation::shuffle;
        program.flag = text.ends_with("true");
    } else if (consume(text, "set player position to ")) {
        const auto position = plainInteger<long long>(text, 2147483647);
        if (!position) {
            return std::nullopt;
        }
        program.operation = Operation::seek;
        program.position = *position;
    } else {
        return std::nullopt;
    }
    return program;
}

// "tell application "To Do" to set status of to do id "<id>" to completed", an id of letters, digits,
// "-", "_" and ".".
std::optional<SimulatedScriptProgram> completeToDo(std::string_view text) {
    constexpr std::string_view ending = "\" to completed";
    // The prefix comes off first, so its opening quote cannot double as the closing quote that
    // `ending` starts with.
    if (!consume(text, "tell application \"To Do\" to set status of to do id \"") || !text.ends_with(ending)) {
        return std::nullopt;
    }
    text.remove_suffix(ending.size());
    // all_of holds for an empty range, so an empty id needs its own test. The cast matters because
    // isalnum is undefined for negative char values.
    const bool plainID = !text.empty() && std::ranges::all_of(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    });
    if (!plainID) {
        return std::nullopt;
    }
    return SimulatedScriptProgram{.operation = Operation::completeToDo,
                                  .player = Player::toDoApplication,
                                  .answer = std::string(text)};
}

// Matches the reads, which carry no result line. A command row that matches here lacks its result
// line, so the text is refused; command then refuses it for the same reason.
std::optional<SimulatedScriptProgram> body(std::string_view text) {
    for (const KnownText& known : knownTexts) {
        if (text.size() == known.length && fnv1a(text) == known.hash) {
            if (known.operation == Operation::metadata || known.operation == Operation::artwork ||
                known.operation == Operation::todayToDos) {
                return SimulatedScriptProgram{.operation = known.operation, .player = known.player};
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A command text followed by its result line.
std::optional<SimulatedScriptProgram> command(std::string_view text) {
    constexpr std::string_view resultLine = "\nreturn \"nimbrel.player.command-performed\"";
    if (!text.ends_with(resultLine)) {
        return std::nullopt;
    }
    // The command rows were measured without the result line, so it has to go before length and
    // hash are compared.
    text.remove_suffix(resultLine.size());
    for (const KnownText& known : knownTexts) {
        if (text.size() == known.length && fnv1a(text) == known.hash && known.operation != Operation::metadata &&
            known.operation != Operation::artwork && known.operation != Operation::todayToDos) {
            return SimulatedScriptProgram{.operation = known.operation, .player = known.player, .flag = known.flag};
        }
    }
    return tellCommand(text);
}

// `return "<answer>"`, an answer without quotes or line breaks in it.
std::optional<std::string> quotedAnswer(std::string_view text) {
    if (!consume(text, "return \"") || !text.ends_with('"')) {
        return std::nullopt;
    }
    text.remove_suffix(1);
    // Refusing the backslash as well means there is nothing to unescape: the answer is exactly
    // what stands between the quotes.
    if (text.find_first_of("\"\n\\") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace

std::optional<SimulatedScriptProgram> SimulatedScriptProgram::recognise(std::string_view text) {
    constexpr std::string_view end = "\nend timeout";
    if (!consume(text, "with timeout of ") || !text.ends_with(end)) {
        return std::nullopt;
    }
    text.remove_suffix(end.size());
    const auto secondsEnd = text.find(" seconds\n");
    // When " seconds" is not found, substr takes the whole rest; the npos test below then returns
    // before secondsEnd is used as an offset.
    const auto timeout = plainInteger<int>(text.substr(0, secondsEnd), 3600);
    if (secondsEnd == std::string_view::npos || !timeout) {
        return std::nullopt;
    }
    text.remove_prefix(secondsEnd + std::string_view(" seconds\n").size());

    // A script that is only an answer keeps the default operation, and it is tried before the
    // guard because it has none.
    if (auto answer = quotedAnswer(text)) {
        return SimulatedScriptProgram{.timeoutSeconds = *timeout, .answer = std::move(*answer)};
    }
    std::optional<Guard> guard;
    if (consume(text, "if application id \"")) {
        const auto guardEnd = text.find('\n');
        const std::string_view line = text.substr(0, guardEnd);
        const auto idEnd = line.find('"');
        // Starts at the quote that closes the id, or is empty without one, so that consume fails.
        // In `if application id "a.b" is not running then return "none"`, quotedAnswer is left
        // with `return "none"`.
        std::string_view rest = line.substr(idEnd == std::string_view::npos ? line.size() : idEnd);
        auto reply = consume(rest, "\" is not running then ") ? quotedAnswer(rest) : std::nullopt;
        if (guardEnd == std::string_view::npos || !reply) {
            return std::nullopt;
        }
        guard = Guard{.applicationID = std::string(line.substr(0, idEnd)), .missingReply = std::move(*reply)};
        text.remove_prefix(guardEnd + 1);
    }
    auto program = body(text);
    if (!program) {
        program = command(text);
    }
    if (!program && !guard) {
        program = completeToDo(text);
    }
    // The helpers know only the script proper, so the time-out and guard read from its wrapping
    // are filled in here.
    if (program) {
        program->timeoutSeconds = *timeout;
        program->guard = std::move(guard);
    }
    return program;
}

}  // namespace nimbrel
