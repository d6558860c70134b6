#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace nimbrel {

class ClientSet;

// The client a chooser picked for a facility, and the name of its backend for the diagnostics report
// ("UPower", "simulated", ...). A name given as a function is asked each time a report is made, for a
// backend whose state shows in its name (a sound output that is silent for want of a device).
template <typename Client>
struct ClientChoice {
    ClientChoice(std::shared_ptr<Client> chosen, std::string name)
        : client(std::move(chosen)), backendName([name = std::move(name)] { return name; }) {}
    ClientChoice(std::shared_ptr<Client> chosen, std::function<std::string()> name)
        : client(std::move(chosen)), backendName(std::move(name)) {}

    // Absent where the facility cannot be had at all (the scrolling devices of a simulated run).
    std::shared_ptr<Client> client;
    std::function<std::string()> backendName;
};

// The chooser of the facility reached through `Client`, specialised beside the client in platform/:
//
//     template <>
//     struct ClientChooser<PowerClient> {
//         static constexpr std::string_view facility = "power";  // its name in the diagnostics report
//         static ClientChoice<PowerClient> choose(ClientSet& clients);
//     };
//
// `choose` takes the simulated backend on a run on the simulated system; on the desktop it takes the real
// one, which follows its service as it comes, goes and comes back and reads as unavailable without it
// (where the desktop has no form of a facility at all, the simulated one stands in). It reads the run from
// `clients.context()` and may obtain the clients its client builds on from `clients`. Only a chooser names
// both a real and a simulated backend. A real client of a D-Bus service is named in the report by the watch
// of the service's name that it follows (presenceBackendName, DBusNameOwnerWatch.h): the backend's name
// while the service is there, "unavailable" otherwise.
template <typename Client>
struct ClientChooser;

}  // namespace nimbrel
