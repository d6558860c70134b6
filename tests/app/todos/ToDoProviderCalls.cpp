/*
 * Each coroutine keeps the provider's call in its own frame until it resumes, so `into` stays
 * unwritten while the answer is pending.
 */
#include "tests/app/todos/ToDoProviderCalls.h"

#include <utility>

namespace nimbrel::testing_support {

Task fetchInto(ToDoProviding& provider, std::optional<ToDoFetchResult>* into) {
    auto call = provider.fetchToday();
    *into = co_await call;
}

Task completeInto(ToDoProviding& provider, std::string id, std::optional<bool>* into) {
    auto call = provider.complete(std::move(id));
    *into = co_await call;
}

}  // namespace nimbrel::testing_support
