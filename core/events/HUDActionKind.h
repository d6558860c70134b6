/*
 * Represents a button's action as a case plus an optional payload in one value type. The private
 * constructor leaves the named factories as the way to build one from scratch, and they keep case
 * and payload type in step. Readers switch on kind() and then call the accessor for that case.
 * Equality and hashing let actions serve as keys in unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "core/time/Duration.h"

namespace nimbrel {

// What a button offered with an event does. Six cases carry a payload: a duration (timerStart,
// timerExtend), a number of seconds (mediaSeek), a volume level (volumeSet), a meeting link
// (joinMeeting) or a to-do identifier (completeTask).
class HUDActionKind {
public:
    // The numeric value of a case feeds hash(), so reordering the list changes hash values. A new
    // case with a payload also needs a factory that stores the right type and an accessor that
    // recognises it.
    enum class Case {
        dismiss,
        openSettings,
        openUpdates,
        timerStart,
        timerPause,
        timerResume,
        timerCancel,
        timerExtend,
        mediaPlayPause,
        mediaNextTrack,
        mediaPreviousTrack,
        mediaSeek,
        mediaOpenApp,
        mediaToggleShuffle,
        mediaToggleFavorite,
        volumeSet,
        volumeToggleMute,
        joinMeeting,
        completeTask,
        openTasks,
        openCalendar,
    };

    static HUDActionKind dismiss() { return HUDActionKind(Case::dismiss); }
    static HUDActionKind openSettings() { return HUDActionKind(Case::openSettings); }
    static HUDActionKind openUpdates() { return HUDActionKind(Case::openUpdates); }
    // The duration is stored as given; zero and negative lengths are not rejected here.
    static HUDActionKind timerStart(Duration total) { return HUDActionKind(Case::timerStart, total); }
    static HUDActionKind timerPause() { return HUDActionKind(Case::timerPause); }
    static HUDActionKind timerResume() { return HUDActionKind(Case::timerResume); }
    static HUDActionKind timerCancel() { return HUDActionKind(Case::timerCancel); }
    static HUDActionKind timerExtend(Duration amount) { return HUDActionKind(Case::timerExtend, amount); }
    static HUDActionKind mediaPlayPause() { return HUDActionKind(Case::mediaPlayPause); }
    static HUDActionKind mediaNextTrack() { return HUDActionKind(Case::mediaNextTrack); }
    static HUDActionKind mediaPreviousTrack() { return HUDActionKind(Case::mediaPreviousTrack); }
    // No range check is made, so a negative or NaN position is kept and handed back by seconds().
    static HUDActionKind mediaSeek(double seconds) { return HUDActionKind(Case::mediaSeek, seconds); }
    static HUDActionKind mediaOpenApp() { return HUDActionKind(Case::mediaOpenApp); }
    static HUDActionKind mediaToggleShuffle() { return HUDActionKind(Case::mediaToggleShuffle); }
    static HUDActionKind mediaToggleFavorite() { return HUDActionKind(Case::mediaToggleFavorite); }
    // The level is not clamped: volumeSet(1.5) returns 1.5 from level().
    static HUDActionKind volumeSet(double level) { return HUDActionKind(Case::volumeSet, level); }
    static HUDActionKind volumeToggleMute() { return HUDActionKind(Case::volumeToggleMute); }
    // Takes the text by value and moves it into the payload; it is not checked to be a valid link,
    // and an empty one is kept.
    static HUDActionKind joinMeeting(std::string urlString) {
        return HUDActionKind(Case::joinMeeting, std::move(urlString));
    }
    static HUDActionKind completeTask(std::string id) { return HUDActionKind(Case::completeTask, std::move(id)); }
    static HUDActionKind openTasks() { return HUDActionKind(Case::openTasks); }
    static HUDActionKind openCalendar() { return HUDActionKind(Case::openCalendar); }

    Case kind() const { return case_; }

    // The payload of the matching cases; nothing for every other case.
    std::optional<Duration> duration() const;      // timerStart, timerExtend
    // Shares the double alternative with level(), so a volumeSet action gives nothing here even
    // though it holds a number.
    std::optional<double> seconds() const;         // mediaSeek
    std::optional<double> level() const;           // volumeSet
    // Returns a copy, so the result may outlive the action. An empty link is a present, empty
    // string, not an absent one.
    std::optional<std::string> urlString() const;  // joinMeeting
    std::optional<std::string> taskID() const;     // completeTask

    // Same case and equal payload: durations by value, numbers numerically (NaN equals nothing),
    // texts canonically.
    bool operator==(const HUDActionKind& other) const;

    // Equal actions hash alike. A NaN payload equals nothing, itself included, so an action
    // holding one cannot be found again as a key.
    std::size_t hash() const;

private:
    using Payload = std::variant<std::monostate, Duration, double, std::string>;

    // Private because it would accept any pairing of case and payload. Cases without a payload
    // fall back to monostate.
    explicit HUDActionKind(Case kind, Payload payload = std::monostate{}) : case_(kind), payload_(std::move(payload)) {}

    Case case_;
    Payload payload_;
};

}  // namespace nimbrel

// Lets the standard unordered containers use actions as keys without a custom hasher.
template <>
struct std::hash<nimbrel::HUDActionKind> {
    std::size_t operator()(const nimbrel::HUDActionKind& kind) const noexcept { return kind.hash(); }
};
