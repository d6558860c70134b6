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
// `choose` takes the real backend when the session offers the service and the run is not simulated,
// and the simulated one otherwise; it reads the run from `clients.context()` and may obtain the clients
// its client builds on from `clients`. Only a chooser names both a real and a simulated backend.
template <typename Client>
struct ClientChooser;

}  // namespace nimbrel
