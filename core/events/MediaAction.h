#pragma once

#include <variant>

namespace nimbrel {

// A command for the current music player. Two seeks are equal when their seconds compare equal.
class MediaAction {
public:
    enum class Case { seek, setShuffle, setFavorite, playPause, nextTrack, previousTrack, openApp };

    static MediaAction seek(double seconds) { return MediaAction(Case::seek, seconds); }
    static MediaAction setShuffle(bool enabled) { return MediaAction(Case::setShuffle, enabled); }
    static MediaAction setFavorite(bool favorite) { return MediaAction(Case::setFavorite, favorite); }
    static MediaAction playPause() { return MediaAction(Case::playPause); }
    static MediaAction nextTrack() { return MediaAction(Case::nextTrack); }
    static MediaAction previousTrack() { return MediaAction(Case::previousTrack); }
    static MediaAction openApp() { return MediaAction(Case::openApp); }

    Case kind() const { return case_; }
    // The seconds of a seek; 0 for the other cases.
    double seconds() const { return std::holds_alternative<double>(payload_) ? std::get<double>(payload_) : 0; }
    // The wanted state of setShuffle and setFavorite; false for the other cases.
    bool flag() const { return std::holds_alternative<bool>(payload_) && std::get<bool>(payload_); }

    bool operator==(const MediaAction&) const = default;

private:
    using Payload = std::variant<std::monostate, double, bool>;
    explicit MediaAction(Case kind, Payload payload = std::monostate{}) : case_(kind), payload_(payload) {}

    Case case_;
    Payload payload_;
};

}  // namespace nimbrel
