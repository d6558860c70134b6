#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "app/shell/AppEnvironment.h"
#include "app/shell/ComponentList.h"

namespace nimbrel {

// A component that only owns what it provides: it takes part in no phase.
template <typename T>
class ProvidedComponent final : public AppComponent {
public:
    explicit ProvidedComponent(std::shared_ptr<T> provider) : provider_(std::move(provider)) {}

private:
    std::shared_ptr<T> provider_;
};

// The factory of a component that owns one provider: `make` builds the provider from the root, which
// is provided as T; then `Component` is made around it (and the root, when it takes the root too).
template <typename T, typename Component = ProvidedComponent<T>, typename Make>
ComponentFactory providing(Make make) {
    return [make = std::move(make)](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        std::shared_ptr<T> provider = make(root);
        root.registry().provide<T>(provider);
        if constexpr (std::is_constructible_v<Component, std::shared_ptr<T>, AppEnvironment&>) {
            return std::make_shared<Component>(std::move(provider), root);
        } else {
            return std::make_shared<Component>(std::move(provider));
        }
    };
}

}  // namespace nimbrel
