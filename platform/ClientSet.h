#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/concurrency/ThreadAffinity.h"
#include "platform/ClientChooser.h"
#include "platform/ClientContext.h"

namespace nimbrel {

// The clients of the system's facilities, one per client interface. A client handed in (a test's fake)
// is the one used; any other is chosen by its facility's chooser (ClientChooser<Client>) the first time
// it is obtained, and kept, so that every component that follows a shared client (the one wake signal)
// gets the same. Clients are released in the reverse order of their arrival, so a client goes before
// the clients its chooser obtained for it. Main thread only.
class ClientSet {
public:
    explicit ClientSet(ClientContext context) : context_(std::move(context)) {}
    ClientSet(const ClientSet&) = delete;
    ClientSet& operator=(const ClientSet&) = delete;
    ~ClientSet();

    const ClientContext& context() const { return context_; }

    // Makes `client` the facility's client, named `backendName` in the diagnostics report. A second
    // client of the same interface, handed in or chosen, is a mistake refused with std::logic_error.
    template <typename Client>
    void handIn(std::shared_ptr<Client> client, std::string backendName) {
        keep(typeid(Client), ClientChooser<Client>::facility,
             ClientChoice<Client>(std::move(client), std::move(backendName)));
    }

    // The facility's client: the one handed in or chosen before, else the one its chooser picks now.
    // Absent only where the chooser found none.
    template <typename Client>
    std::shared_ptr<Client> obtain() {
        affinity_.check();
        if (const Entry* entry = find(typeid(Client))) {
            return std::static_pointer_cast<Client>(entry->client);
        }
        ClientChoice<Client> choice = ClientChooser<Client>::choose(*this);
        std::shared_ptr<Client> client = choice.client;
        keep(typeid(Client), ClientChooser<Client>::facility, std::move(choice));
        return client;
    }

    // (facility, backend name) of every client handed in or chosen so far, by facility name.
    std::vector<std::pair<std::string, std::string>> backends() const;
    // (facility, the type of its client, "none" where there is none) of every client handed in or chosen
    // so far, by facility name: what a check of a run's choices reads beside the backend names.
    std::vector<std::pair<std::string, std::string>> implementations() const;

private:
    struct Entry {
        std::type_index type;
        std::string_view facility;
        std::shared_ptr<void> client;
        std::function<std::string()> backendName;
        // The client's own type; none without a client.
        const std::type_info* implementation;
    };

    const Entry* find(std::type_index type) const;
    template <typename Client>
    void keep(std::type_index type, std::string_view facility, ClientChoice<Client> choice) {
        affinity_.check();
        if (find(type) != nullptr) {
            throw std::logic_error("two clients of " + std::string(facility));
        }
        const std::type_info* implementation = nullptr;
        if (choice.client) {
            const Client& client = *choice.client;
            implementation = &typeid(client);
        }
        entries_.push_back({type, facility, std::move(choice.client), std::move(choice.backendName), implementation});
    }

    ClientContext context_;
    // In the order the clients arrived.
    std::vector<Entry> entries_;
    ThreadAffinity affinity_{"ClientSet"};
};

}  // namespace nimbrel
