#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/eds/TaskListStoreClient.h"

namespace nimbrel {

// The task lists of the desktop's calendar store (Evolution Data Server) on a desktop run, read over the
// calendar store client's connection (or one of their own beside a calendar store client handed in),
// unavailable while the store is missing; none in a simulated run, where the simulated to-do application,
// reached through its scripts, stands in ("simulated").
template <>
struct ClientChooser<TaskListStoreClient> {
    static constexpr std::string_view facility = "to-do application";
    static ClientChoice<TaskListStoreClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
