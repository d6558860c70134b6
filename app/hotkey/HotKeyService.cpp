/*
 * Keeps at most one key combination grabbed through the grab client and forwards its presses to
 * the handler. applySettings() and setHotkey() both go through apply(), which checks the
 * combination, releases the old grab, tries the new one and falls back to the old on failure.
 * current_ is the combination in force, grabbed_ tells whether there is a grab to release, and
 * failure_ belongs to the settings' combination.
 */
#include "app/hotkey/HotKeyService.h"

#include <algorithm>
#include <utility>

#include "core/settings/HotKeyFormatting.h"

namespace nimbrel {

namespace {

// A combination needs one of these to be strong enough.
constexpr std::uint32_t strongModifiers = HotKeyModifier::super | HotKeyModifier::alt | HotKeyModifier::control;

// The denylist is matched on the exact mask: Super+Q (0x100, 12) is refused, but adding Alt makes
// the mask 0x900 and passes. A mask with none of the strong modifiers, or an empty one, is refused
// for any key.
bool isReserved(const HotKeyCombination& combination) {
    if ((combination.modifiers & strongModifiers) == 0) {
        return true;
    }
    return std::any_of(HotKeyService::denylist.begin(), HotKeyService::denylist.end(),
                       [&combination](const HotKeyService::ReservedCombination& reserved) {
                           return reserved.modifiers == combination.modifiers &&
                                  reserved.keyCode == combination.keyCode;
                       });
}

}  // namespace

HotKeyService::HotKeyService(std::shared_ptr<GlobalKeyGrabClient> grabs) : grabs_(std::move(grabs)) {}

HotKeyService::~HotKeyService() {
    unregisterAll();
}

std::optional<HotKeyError> HotKeyService::apply(const std::optional<HotKeyCombination>& combination) {
    affinity_.check();
    if (!combination) {
        unregisterCombination();
        current_.reset();
        return std::nullopt;
    }
    if (combination == current_) {
        return std::nullopt;
    }
    // Refused before anything is released, so the previous combination stays registered.
    if (isReserved(*combination)) {
        return HotKeyError::reserved();
    }
    const std::optional<HotKeyCombination> previous = current_;
    // The old grab goes first because grabbed_ tracks a single one; current_ is left alone until
    // the outcome is known.
    unregisterCombination();
    const std::optional<HotKeyError> error = registerCombination(*combination);
    if (!error) {
        current_ = combination;
        return std::nullopt;
    }
    // An absent error means success. If A was held and B is in use, A is grabbed again and stays
    // current while B's conflict is returned; if A can't be had either, current_ becomes empty.
    current_ = previous && !registerCombination(*previous) ? previous : std::nullopt;
    return error;
}

void HotKeyService::unregisterAll() {
    affinity_.check();
    unregisterCombination();
    if (grabs_->isListening()) {
        grabs_->stopListening();
    }
}

std::optional<HotKeyError> HotKeyService::registerCombination(const HotKeyCombination& combination) {
    // Listening starts before the grab, so a press right after it has a receiver, and continues
    // across changes of combination until unregisterAll(). The callback captures this, which is
    // why the destructor must stop it. It reads onHotKey_ at each press, so the handler may be set
    // or replaced later.
    if (!grabs_->isListening()) {
        grabs_->listen([this] {
            affinity_.check();
            if (onHotKey_) {
                onHotKey_();
            }
        });
    }
    const KeyGrabResult result = grabs_->grab(combination);
    switch (result.status) {
    case KeyGrabResult::Status::grabbed:
        grabbed_ = true;
        return std::nullopt;
    case KeyGrabResult::Status::inUse:
        return HotKeyError::conflict();
    case KeyGrabResult::Status::unavailable:
        return HotKeyError::unavailable();
    case KeyGrabResult::Status::failed:
        return HotKeyError::registrationFailed(result.code);
    }
    // Reached only if the status holds a value outside the cases above.
    return HotKeyError::registrationFailed(result.code);
}

void HotKeyService::unregisterCombination() {
    if (grabbed_) {
        grabs_->release();
        grabbed_ = false;
    }
}

std::optional<HotKeyError> HotKeyService::applySettings(const std::optional<HotKeyCombination>& combination) {
    // Success returns an empty optional, so this assignment also clears an earlier failure.
    failure_ = apply(combination);
    return failure_;
}

std::optional<HotKeyError> HotKeyService::setHotkey(const std::optional<HotKeyCombination>& combination) {
    std::optional<HotKeyError> error = apply(combination);
    // An error here goes to the caller only; failure_ keeps what the settings' combination left
    // there.
    if (!error) {
        failure_.reset();
    }
    return error;
}

}  // namespace nimbrel
