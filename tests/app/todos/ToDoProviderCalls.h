#pragma once

#include <optional>
#include <string>

#include "app/todos/ToDoProviding.h"
#include "core/concurrency/Task.h"

namespace nimbrel::testing_support {

// Tasks that await one call of a provider and keep its answer in `into`; the provider and `into` outlive them.
Task fetchInto(ToDoProviding& provider, std::optional<ToDoFetchResult>* into);
Task completeInto(ToDoProviding& provider, std::string id, std::optional<bool>* into);

}  // namespace nimbrel::testing_support
