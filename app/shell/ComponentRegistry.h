#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace nimbrel {

// What the components of the composition root provide to each other, one provider per type. The
// registry holds every provider weakly: its component owns it, and a lookup after the owner is gone
// finds nothing. A provider is looked up under the type it was provided as (an interface, say, not the
// class behind it). Main thread only.
class ComponentRegistry {
public:
    // Makes `provider` the one provider of T. A second provider of the same type is a mistake in the
    // composition and is refused with std::logic_error. A provider given as `const T` is read-only
    // and looked up as `const T`.
    template <typename T>
    void provide(const std::shared_ptr<T>& provider) {
        const auto [entry, inserted] = providers_.try_emplace(
            std::type_index(typeid(T)), std::const_pointer_cast<std::remove_const_t<T>>(provider));
        if (!inserted) {
            throw std::logic_error(std::string("two providers of ") + typeid(T).name());
        }
    }

    // The provider of T, or nothing when none was provided or it is gone.
    template <typename T>
    std::shared_ptr<T> lookup() const {
        const auto entry = providers_.find(std::type_index(typeid(T)));
        return entry == providers_.end() ? nullptr : std::static_pointer_cast<T>(entry->second.lock());
    }

    // The provider of T for one that cannot work without it; std::logic_error when there is none.
    template <typename T>
    std::shared_ptr<T> require() const {
        auto provider = lookup<T>();
        if (!provider) {
            throw std::logic_error(std::string("no provider of ") + typeid(T).name());
        }
        return provider;
    }

private:
    std::unordered_map<std::type_index, std::weak_ptr<void>> providers_;
};

}  // namespace nimbrel
