#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/eds/TaskListStoreClient.h"

namespace nimbrel {

// The task lists of the desktop's calendar store (Evolution Data Server), read over the calendar store
// client's connection, when that client is the store's; none otherwise: then the simulated to-do
// application, reached through its scripts, stands in ("simulated").
template <>
struct ClientChooser<TaskListStoreClient> {
    static constexpr std::string_view facility = "to-do application";
    static ClientChoice<TaskListStoreClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
