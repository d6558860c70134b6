/*
 * Each coroutine holds its provider call in a local across the suspension, then writes the answer
 * through `into` once it resumes.
 */
#include "tests/app/todos/ThingsProviderCalls.h"

#include <utility>

namespace nimbrel::testing_support {

Task fetchInto(ThingsProviding& provider, std::optional<ThingsFetchResult>* into) {
    auto call = provider.fetchToday();
    *into = co_await call;
}

Task completeInto(ThingsProviding& provider, std::string id, std::optional<bool>* into) {
    auto call = provider.complete(std::move(id));
    *into = co_await call;
}

}  // namespace nimbrel::testing_support
