/*
 * Turns the sound server's sinks into the list of outputs to pick from, and an output's id back
 * into a sink name. `snapshot` trims, names, sorts and deduplicates the sinks, taking each one's
 * connection from `transport`; `outputKind` falls back on `transport` when form factor and port
 * say nothing. Ids are trimmed sink names, so `sinkNamed` has to trim in the same way to find them
 * again.
 */
#include "core/system/SoundServerRouting.h"

#include <algorithm>
#include <memory>
#include <set>

#include <unicode/coll.h>
#include <unicode/unistr.h>

namespace nimbrel::SoundServerRouting {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Names compared as people read them: case and accents of the locale, runs of digits by their value.
class NaturalNameOrder {
public:
    // When ICU gives no collator the pointer stays null and `compare` works on bytes instead,
    // which puts "Speaker 10" before "Speaker 2".
    NaturalNameOrder() {
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(icu::Collator::createInstance(status));
        if (U_FAILURE(status)) {
            collator_.reset();
            return;
        }
        collator_->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }

    // Negative, zero or positive as `a` goes before, with or after `b`.
    int compare(const std::string& a, const std::string& b) const {
        if (!collator_) return a.compare(b);
        UErrorCode status = U_ZERO_ERROR;
        const auto order = collator_->compare(icu::UnicodeString::fromUTF8(a), icu::UnicodeString::fromUTF8(b), status);
        if (U_FAILURE(status)) return a.compare(b);
        return order;
    }

private:
    std::unique_ptr<icu::Collator> collator_;
};

}  // namespace

std::string trimmed(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    // `base()` points just past the last character that is not blank. In an all-blank text `first`
    // is the end and `last` the beginning, so the test below gives an empty string.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

// The first match wins, so the order of the tests matters: a sink on the "pci" bus with an HDMI
// port is a display, because the port is tested before the bus.
SystemAudioTransport transport(const SoundServerSink& sink) {
    if (sink.bus == "bluetooth" || sink.api == "bluez" || sink.activePort == SoundServerPortKind::bluetooth) {
        return SystemAudioTransport::bluetooth;
    }
    if (sink.api == "raop" || sink.activePort == SoundServerPortKind::network)
        return SystemAudioTransport::networkStream;
    if (sink.bus == "usb" || sink.activePort == SoundServerPortKind::usb) return SystemAudioTransport::usb;
    if (sink.activePort == SoundServerPortKind::hdmi) return SystemAudioTransport::display;
    // Tested before the analog ports and the buses, so a filter sink that reports a speaker port
    // is still virtual.
    if (sink.deviceClass == "abstract" || sink.deviceClass == "filter") return SystemAudioTransport::virtualDevice;
    const bool analogPort = sink.activePort == SoundServerPortKind::analog ||
                            sink.activePort == SoundServerPortKind::speaker ||
                            sink.activePort == SoundServerPortKind::headphones;
    if (sink.bus == "pci" || sink.bus == "isa" || analogPort) return SystemAudioTransport::builtIn;
    return SystemAudioTransport::other;
}

AudioOutputKind outputKind(const SoundServerSink& sink) {
    const std::string& form = sink.formFactor;
    // Comes before the port and the connection: a USB headset is headphones, not USB.
    if (form == "headphone" || form == "headset" || form == "hands-free" || form == "handset") {
        return AudioOutputKind::headphones;
    }
    // A built-in card's port says what is plugged in now; its form factor only that it is built in.
    switch (sink.activePort) {
    case SoundServerPortKind::headphones:
        return AudioOutputKind::headphones;
    case SoundServerPortKind::speaker:
        return AudioOutputKind::speakers;
    case SoundServerPortKind::hdmi:
        return AudioOutputKind::display;
    default:
        break;
    }
    if (form == "speaker" || form == "hifi" || form == "portable" || form == "car" || form == "internal") {
        return AudioOutputKind::speakers;
    }
    if (form == "tv") return AudioOutputKind::display;
    // Reached only when neither form factor nor port decided. HDMI ports have returned above, and
    // a built-in card with a plain analog port ends as unknown.
    switch (transport(sink)) {
    case SystemAudioTransport::bluetooth:
        return AudioOutputKind::bluetooth;
    case SystemAudioTransport::usb:
        return AudioOutputKind::usb;
    default:
        return AudioOutputKind::unknown;
    }
}

SystemControlResult<SystemAudioRoutingSnapshot> snapshot(const SoundServerSinks& sinks,
                                                         const std::string& fallbackName) {
    const std::string defaultSink = trimmed(sinks.defaultSink);
    std::vector<SystemAudioOutput> outputs;
    for (const auto& sink : sinks.sinks) {
        std::string id = trimmed(sink.name);
        // A blank name cannot serve as an id; `sinkNamed` refuses blank ids as well.
        if (id.empty()) continue;
        std::string name = trimmed(sink.description);
        // `id` is copied, not moved, because `isSelected` compares it further down in the same
        // initializer.
        outputs.push_back({.id = id,
                           .name = name.empty() ? fallbackName : std::move(name),
                           .transport = transport(sink),
                           .isSelected = !defaultSink.empty() && id == defaultSink,
                           .isSelectable = true});
    }
    const NaturalNameOrder order;
    // Not by the default: the picker's menu keeps its order as the default moves.
    std::stable_sort(outputs.begin(), outputs.end(), [&](const SystemAudioOutput& a, const SystemAudioOutput& b) {
        const int byName = order.compare(a.name, b.name);
        if (byName != 0) return byName < 0;
        // Names that compare equal are ordered by id, so two outputs with the same description do
        // not swap places when the server lists them differently.
        return a.id < b.id;
    });
    std::set<std::string> kept;
    // Runs after the sort, so of several sinks whose names trim to one id, the one sorted first
    // stays.
    std::erase_if(outputs, [&](const SystemAudioOutput& output) { return !kept.insert(output.id).second; });
    // Also the answer when the server has sinks but all their names are blank.
    if (outputs.empty()) return SystemControlFailure::noAudioOutput;

    SystemAudioRoutingSnapshot result{std::move(outputs), std::nullopt};
    // Searches `result.outputs`, since `outputs` has been moved from. With no default, or one that
    // is not listed, `selectedID` stays absent.
    if (const auto selected = std::find_if(result.outputs.begin(), result.outputs.end(),
                                           [](const auto& output) { return output.isSelected; });
        selected != result.outputs.end()) {
        result.selectedID = selected->id;
    }
    return result;
}

std::optional<std::string> sinkNamed(const SoundServerSinks& sinks, const std::string& id) {
    const std::string wanted = trimmed(id);
    if (wanted.empty()) return std::nullopt;
    for (const auto& sink : sinks.sinks) {
        // Compared trimmed but returned as the server spells it: id "a" finds the sink " a " and
        // gives back " a ".
        if (trimmed(sink.name) == wanted) return sink.name;
    }
    return std::nullopt;
}

}  // namespace nimbrel::SoundServerRouting
