#pragma once

#include <functional>

namespace nimbrel {

// Two-way access to one field of the settings for a control: `get` reads the live document, `set`
// edits it by the settings edit rule. Both run on the main thread.
template <typename Value>
struct SettingsBinding {
    std::function<Value()> get;
    std::function<void(const Value&)> set;
};

}  // namespace nimbrel
