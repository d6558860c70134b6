/*
 * Checks and copies members of a parsed JSON object, turning a wrong shape into a
 * SimulatedScenarioError that names the full key. Callers run requireOnly() first, to reject
 * non-objects and unknown members, and then read() for each member, where the target's type
 * selects the JSON type accepted. An absent member leaves the target untouched, so defaults are
 * whatever the caller put there. The check comes before the assignment, so a failed read leaves
 * its target unchanged too.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/simulated/SimulatedScenarioError.h"

namespace nimbrel {

// Reads members of one object, naming "<key>.<member>" in its messages.
class SimulatedMemberReader {
public:
    SimulatedMemberReader(const nlohmann::json& object, std::string key) : object_(object), key_(std::move(key)) {}

    void requireOnly(std::initializer_list<std::string_view> members) const {
        if (!object_.is_object()) {
            throw SimulatedScenarioError("\"" + key_ + "\" must be an object");
        }
        for (const auto& item : object_.items()) {
            // With key "a" and a member "b" that is not listed, the message names "a.b".
            if (std::ranges::find(members, item.key()) == members.end()) {
                throw SimulatedScenarioError("unknown key \"" + key_ + "." + item.key() + "\"");
            }
        }
    }

    // A null pointer means the member is absent; a member written as null gives a pointer to a
    // JSON null. On a value that is not an object every member looks absent, which is why
    // requireOnly() has to come first.
    const nlohmann::json* find(std::string_view member) const {
        const auto found = object_.find(member);
        return found == object_.end() ? nullptr : &*found;
    }

    // The member, which must be present.
    const nlohmann::json& require(std::string_view member, std::string_view expected) const {
        const auto* value = find(member);
        // fail() does not return, so the dereference below is reached only with a member found.
        if (value == nullptr) {
            fail(member, expected);
        }
        return *value;
    }

    [[noreturn]] void fail(std::string_view member, std::string_view expected) const {
        throw SimulatedScenarioError("\"" + key_ + "." + std::string(member) + "\" must be " + std::string(expected));
    }

    // Null is an error here, unlike in the optional overload.
    void read(std::string_view member, std::string& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_string()) {
                fail(member, "a string");
            }
            into = value->get<std::string>();
        }
    }

    // A string, or null for none.
    void read(std::string_view member, std::optional<std::string>& into) const {
        // Three outcomes: an absent member keeps the old value, null clears it, and a string
        // replaces it.
        if (const auto* value = find(member)) {
            if (!value->is_string() && !value->is_null()) {
                fail(member, "a string or null");
            }
            into = value->is_null() ? std::nullopt : std::optional(value->get<std::string>());
        }
    }

    void read(std::string_view member, bool& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_boolean()) {
                fail(member, "true or false");
            }
            into = value->get<bool>();
        }
    }

    // Null clears a value set earlier, which leaving the member out cannot do.
    void read(std::string_view member, std::optional<bool>& into) const {
        if (const auto* value = find(member)) {
            if (!value->is_boolean() && !value->is_null()) {
                fail(member, "true, false or null");
            }
            into = value->is_null() ? std::nullopt : std::optional(value->get<bool>());
        }
    }

    // A finite number of seconds, zero or more.
    void read(std::string_view member, double& into) const {
        if (const auto* value = find(member)) {
            // is_number() has to come first, because get<double>() on a string would throw the
            // library's own error instead of this one. Integers pass as well: 3 becomes 3.0, while
            // -0.5 fails.
            if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < 0) {
                fail(member, "a number of seconds, zero or more");
            }
            into = value->get<double>();
        }
    }

    void read(std::string_view member, std::size_t& into) const {
        if (const auto* value = find(member)) {
            // The parser stores 5 as unsigned but not -1 or 5.0, so those two fail here and no
            // negative number can wrap into a huge size.
            if (!value->is_number_unsigned()) {
                fail(member, "an integer, zero or more");
            }
            into = value->get<std::size_t>();
        }
    }

private:
    // Not owned: the JSON object must outlive this reader and the pointers and references it hands
    // out.
    const nlohmann::json& object_;
    std::string key_;
};

}  // namespace nimbrel
