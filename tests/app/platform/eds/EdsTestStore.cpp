#include "tests/app/platform/eds/EdsTestStore.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ConditionWait.h"

namespace nimbrel::testing_support {

namespace {

// A calendar kept on this computer opens at once; a wait for its backend to report itself connected
// would only run out, as nothing on the private bus tells the store that it is online.
constexpr guint32 noConnectedWait = static_cast<guint32>(-1);

// Throws with the store's message when `error` is set.
void edsTestCheck(GError* error, const char* what) {
    if (error == nullptr) return;
    const std::string message = std::string(what) + ": " + error->message;
    g_error_free(error);
    throw std::runtime_error(message);
}

constexpr const char* edsNamePrefix = "org.gnome.evolution.dataserver.";

struct EdsVariantRelease {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using EdsVariant = std::unique_ptr<GVariant, EdsVariantRelease>;

// How long the bus may take to start a service of the store on a loaded machine.
constexpr int edsServiceStartMs = 120'000;

// Asks the bus daemon; absent when the call fails (a name without owner).
EdsVariant edsTestBusCall(GDBusConnection* bus, const char* method, GVariant* arguments, int timeoutMs = -1) {
    return EdsVariant{g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", method, arguments, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, nullptr)};
}

// The store's well-known names on the bus that contain one of `nameParts`.
std::vector<std::string> edsTestServiceNames(GDBusConnection* bus, const std::vector<std::string>& nameParts) {
    std::vector<std::string> names;
    const EdsVariant listed = edsTestBusCall(bus, "ListNames", nullptr);
    if (!listed) return names;
    GVariantIter* iterator = nullptr;
    const gchar* name = nullptr;
    g_variant_get(listed.get(), "(as)", &iterator);
    while (g_variant_iter_next(iterator, "&s", &name)) {
        const std::string candidate = name;
        const bool named = std::any_of(nameParts.begin(), nameParts.end(), [&](const std::string& part) {
            return candidate.find(part) != std::string::npos;
        });
        if (candidate.starts_with(edsNamePrefix) && named) names.push_back(candidate);
    }
    g_variant_iter_free(iterator);
    return names;
}

// Waits, polling the bus, until `condition` holds; false when it does not in a loaded machine's time.
bool edsTestWait(const std::function<bool()>& condition) {
    return waitUntil(
        condition,
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return true;
        },
        2 * conditionDeadlineMs);
}

// A session bus whose only service folder is `services`.
std::string edsTestBusConfiguration(const std::filesystem::path& services) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <keep_umask/>\n"
           "  <listen>unix:tmpdir=/tmp</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>" +
           services.string() +
           "</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "  <limit name=\"service_start_timeout\">120000</limit>\n"
           "</busconfig>\n";
}

// The installed store's service files, from the first folder of the system's data folders that has them.
std::vector<std::filesystem::path> edsTestServiceFiles() {
    const char* dataFolders = std::getenv("XDG_DATA_DIRS");
    std::string folders = dataFolders && *dataFolders ? dataFolders : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path services = std::filesystem::path(folders.substr(start, end - start)) / "dbus-1" /
                                               "services";
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(services, error)) {
            if (entry.path().filename().string().starts_with(edsNamePrefix)) found.push_back(entry.path());
        }
        if (!found.empty()) return found;
        start = end + 1;
    }
    throw std::runtime_error("the calendar store's service files are not installed");
}

// The well-known name and program of each of the store's services whose names contain one of `nameParts`.
std::vector<std::pair<std::string, std::string>> edsTestServicePrograms(const std::vector<std::string>& nameParts) {
    std::vector<std::pair<std::string, std::string>> programs;
    for (const std::filesystem::path& file : edsTestServiceFiles()) {
        std::string name = file.stem().string();
        if (std::none_of(nameParts.begin(), nameParts.end(),
                         [&](const std::string& part) { return name.find(part) != std::string::npos; })) {
            continue;
        }
        std::ifstream lines(file);
        std::string program;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("Exec=")) program = line.substr(5);
        }
        programs.emplace_back(std::move(name), std::move(program));
    }
    return programs;
}

GObjectPointer<ICalComponent> edsTestComponent(const std::string& object) {
    GObjectPointer<ICalComponent> component{i_cal_component_new_from_string(object.c_str())};
    if (!component) throw std::runtime_error("not an iCalendar object: " + object);
    return component;
}

}  // namespace

EdsTestStore& EdsTestStore::shared() {
    // Ended by the test program's environment, once every test has run.
    class Ending final : public ::testing::Environment {
    public:
        explicit Ending(EdsTestStore* store) : store_(store) {}
        void TearDown() override { delete store_; }

    private:
        EdsTestStore* store_;
    };
    static EdsTestStore* const store = [] {
        auto* made = new EdsTestStore();
        ::testing::AddGlobalTestEnvironment(new Ending(made));
        return made;
    }();
    return *store;
}

EdsTestStore::EdsTestStore() {
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"}) {
        setenv(folder, (home_ / folder).c_str(), 1);
    }
    setenv("GSETTINGS_BACKEND", "memory", 1);
    std::filesystem::create_directories(serviceFolder());
    for (const std::filesystem::path& file : edsTestServiceFiles()) {
        std::filesystem::copy_file(file, serviceFolder() / file.filename());
    }
    std::ofstream(home_ / "bus.conf") << edsTestBusConfiguration(serviceFolder());
    bus_ = std::make_unique<SpawnedServer>(std::vector<std::string>{
        "dbus-daemon", "--config-file=" + (home_ / "bus.conf").string(), "--nofork", "--print-address={fd}"});
    setenv("DBUS_SESSION_BUS_ADDRESS", busAddress().c_str(), 1);
    sessionHold_.emplace();
    startServices();
}

// The files go first, so that nothing can start a service again once it has ended.
void EdsTestStore::withdrawServices(const std::vector<std::string>& nameParts) {
    std::vector<std::filesystem::path> withdrawn;
    for (const std::filesystem::path& file : edsTestServiceFiles()) {
        const std::string name = file.filename().string();
        if (std::any_of(nameParts.begin(), nameParts.end(),
                        [&](const std::string& part) { return name.find(part) != std::string::npos; })) {
            std::filesystem::remove(serviceFolder() / file.filename());
            withdrawn.push_back(file);
        }
    }
    awaitOffer(withdrawn, false);
    stopServices(nameParts);
}

// Each file is put in place whole (a rename into the folder), as a package manager does; the bus reads
// its folder anew when it changes.
void EdsTestStore::offerServices() {
    const std::vector<std::filesystem::path> files = edsTestServiceFiles();
    for (const std::filesystem::path& file : files) {
        if (std::filesystem::exists(serviceFolder() / file.filename())) continue;
        const std::filesystem::path partial = home_ / (file.filename().string() + ".partial");
        std::filesystem::copy_file(file, partial, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(partial, serviceFolder() / file.filename());
    }
    awaitOffer(files, true);
}

void EdsTestStore::awaitOffer(const std::vector<std::filesystem::path>& files, bool offered) {
    GError* error = nullptr;
    const GObjectPointer<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)};
    edsTestCheck(error, "the session bus");
    // Whether the bus can start the service of each file (named as the file, without ".service").
    const auto activatable = [&] {
        const EdsVariant listed = edsTestBusCall(bus.get(), "ListActivatableNames", nullptr);
        if (!listed) return false;
        std::vector<std::string> names;
        GVariantIter* iterator = nullptr;
        const gchar* name = nullptr;
        g_variant_get(listed.get(), "(as)", &iterator);
        while (g_variant_iter_next(iterator, "&s", &name)) {
            names.emplace_back(name);
        }
        g_variant_iter_free(iterator);
        return std::all_of(files.begin(), files.end(), [&](const std::filesystem::path& file) {
            return (std::find(names.begin(), names.end(), file.stem().string()) != names.end()) == offered;
        });
    };
    if (!edsTestWait(activatable)) {
        throw std::runtime_error(offered ? "the bus does not offer the store" : "the bus still offers the store");
    }
}

bool EdsTestStore::isRunning(const std::string& name) {
    GError* error = nullptr;
    const GObjectPointer<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)};
    edsTestCheck(error, "the session bus");
    const EdsVariant owned = edsTestBusCall(bus.get(), "NameHasOwner", g_variant_new("(s)", name.c_str()));
    gboolean has = FALSE;
    if (owned) g_variant_get(owned.get(), "(b)", &has);
    return has != FALSE;
}

EdsTestStore::~EdsTestStore() {
    clients_.clear();
    registry_.reset();
    bus_.reset();
}

std::string EdsTestStore::addCalendar(const std::string& title, const std::string& color) {
    return addCalendar(title, color, "local-stub", "local", [](ESource*) {});
}

std::string EdsTestStore::addWebCalendar(const std::string& title, const std::string& url) {
    return addCalendar(title, "#888888", "webcal-stub", "webcal", [&](ESource* source) {
        GUri* address = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
        if (!address) throw std::runtime_error("not an address: " + url);
        e_source_webdav_set_uri(
            static_cast<ESourceWebdav*>(e_source_get_extension(source, E_SOURCE_EXTENSION_WEBDAV_BACKEND)), address);
        g_uri_unref(address);
    });
}

std::string EdsTestStore::addUnsupportedCalendar(const std::string& title) {
    return addCalendar(title, "#777777", "local-stub", "unsupported", [](ESource*) {});
}

std::string EdsTestStore::addCalendar(const std::string& title, const std::string& color, const char* parent,
                                      const char* backend, const std::function<void(ESource*)>& configure) {
    GError* error = nullptr;
    GObjectPointer<ESource> source{e_source_new(nullptr, nullptr, &error)};
    edsTestCheck(error, "a new source");
    e_source_set_parent(source.get(), parent);
    e_source_set_display_name(source.get(), title.c_str());
    auto* calendar = static_cast<ESourceSelectable*>(e_source_get_extension(source.get(), E_SOURCE_EXTENSION_CALENDAR));
    e_source_backend_set_backend_name(E_SOURCE_BACKEND(calendar), backend);
    e_source_selectable_set_color(calendar, color.c_str());
    configure(source.get());
    e_source_registry_commit_source_sync(registry_.get(), source.get(), nullptr, &error);
    edsTestCheck(error, "committing the calendar");
    return calendarsAdded_.emplace_back(e_source_get_uid(source.get()));
}

ECalClient* EdsTestStore::client(const std::string& sourceID, ECalClientSourceType type) {
    GObjectPointer<ECalClient>& client = clients_[sourceID];
    if (!client) {
        GObjectPointer<ESource> source{e_source_registry_ref_source(registry_.get(), sourceID.c_str())};
        if (!source) throw std::runtime_error("no calendar " + sourceID);
        // The factory hears of a calendar just added from the registry on a thread of its own, and may be
        // asked to open it before it has: it then answers that it has no such source, and is asked again.
        GError* error = nullptr;
        edsTestWait([&] {
            g_clear_error(&error);
            client.reset(E_CAL_CLIENT(e_cal_client_connect_sync(source.get(), type, noConnectedWait, nullptr, &error)));
            return !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND);
        });
        edsTestCheck(error, "connecting to the calendar");
    }
    return client.get();
}

std::string EdsTestStore::addEvent(const std::string& calendarID, const std::string& event) {
    const GObjectPointer<ICalComponent> component = edsTestComponent(event);
    gchar* uid = nullptr;
    GError* error = nullptr;
    e_cal_client_create_object_sync(client(calendarID), component.get(), E_CAL_OPERATION_FLAG_NONE, &uid, nullptr,
                                    &error);
    edsTestCheck(error, "adding the event");
    std::string id = uid ? uid : "";
    g_free(uid);
    return id;
}

void EdsTestStore::addEvents(const std::string& calendarID, const std::vector<std::string>& events) {
    std::vector<GObjectPointer<ICalComponent>> components;
    GSList* list = nullptr;
    for (const std::string& event : events) {
        components.push_back(edsTestComponent(event));
        list = g_slist_prepend(list, components.back().get());
    }
    GSList* uids = nullptr;
    GError* error = nullptr;
    e_cal_client_create_objects_sync(client(calendarID), list, E_CAL_OPERATION_FLAG_NONE, &uids, nullptr, &error);
    g_slist_free(list);
    g_slist_free_full(uids, g_free);
    edsTestCheck(error, "adding the events");
}

std::string EdsTestStore::eventText(const std::string& calendarID, const std::string& eventID) {
    ICalComponent* found = nullptr;
    GError* error = nullptr;
    e_cal_client_get_object_sync(client(calendarID), eventID.c_str(), nullptr, &found, nullptr, &error);
    edsTestCheck(error, "reading the event");
    const GObjectPointer<ICalComponent> event{found};
    gchar* text = i_cal_component_as_ical_string(event.get());
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

void EdsTestStore::addEventToFile(const std::string& calendarID, const std::string& event) {
    const std::filesystem::path file = dataHome() / "evolution" / "calendar" / calendarID / "calendar.ics";
    std::string text = fileContent(file);
    const std::size_t end = text.rfind("END:VCALENDAR");
    if (end == std::string::npos) throw std::runtime_error("no calendar in " + file.string());
    text.insert(end, event);
    writeFile(file, text);
}

void EdsTestStore::retireCalendar(const std::string& calendarID) {
    std::erase(calendarsAdded_, calendarID);
    clients_.erase(calendarID);
    const GObjectPointer<ESource> source{e_source_registry_ref_source(registry_.get(), calendarID.c_str())};
    if (!source) return;
    e_source_set_enabled(source.get(), FALSE);
    GError* error = nullptr;
    e_source_write_sync(source.get(), nullptr, &error);
    edsTestCheck(error, "turning the calendar off");
}

void EdsTestStore::retireCalendarsAdded() {
    for (const std::string& calendarID : std::vector(calendarsAdded_)) {
        // A registry that ends while a test ends is started again, and asked once more.
        try {
            retireCalendar(calendarID);
        } catch (const std::runtime_error&) {
            startServices();
            retireCalendar(calendarID);
        }
    }
}

void EdsTestStore::addTask(const std::string& task) {
    const GObjectPointer<ICalComponent> component = edsTestComponent(task);
    GError* error = nullptr;
    e_cal_client_create_object_sync(client(taskListID, E_CAL_CLIENT_SOURCE_TYPE_TASKS), component.get(),
                                    E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
    edsTestCheck(error, "adding the task");
}

bool EdsTestStore::isTaskCompleted(const std::string& taskID) {
    ICalComponent* found = nullptr;
    GError* error = nullptr;
    e_cal_client_get_object_sync(client(taskListID, E_CAL_CLIENT_SOURCE_TYPE_TASKS), taskID.c_str(), nullptr, &found,
                                 nullptr, &error);
    edsTestCheck(error, "reading the task");
    const GObjectPointer<ICalComponent> task{found};
    return i_cal_component_get_status(task.get()) == I_CAL_STATUS_COMPLETED;
}

void EdsTestStore::changeEvent(const std::string& calendarID, const std::string& event) {
    const GObjectPointer<ICalComponent> component = edsTestComponent(event);
    GError* error = nullptr;
    const ECalObjModType scope = e_cal_util_component_is_instance(component.get()) ? E_CAL_OBJ_MOD_THIS
                                                                                   : E_CAL_OBJ_MOD_ALL;
    e_cal_client_modify_object_sync(client(calendarID), component.get(), scope, E_CAL_OPERATION_FLAG_NONE, nullptr,
                                    &error);
    edsTestCheck(error, "changing the event");
}

std::vector<pid_t> EdsTestStore::serviceProcesses(const std::vector<std::string>& nameParts) {
    GError* error = nullptr;
    const GObjectPointer<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)};
    edsTestCheck(error, "the session bus");
    std::vector<pid_t> processes;
    for (const std::string& name : edsTestServiceNames(bus.get(), nameParts)) {
        const EdsVariant owner =
            edsTestBusCall(bus.get(), "GetConnectionUnixProcessID", g_variant_new("(s)", name.c_str()));
        guint32 process = 0;
        if (owner) g_variant_get(owner.get(), "(u)", &process);
        const auto id = static_cast<pid_t>(process);
        if (id > 0 && std::find(processes.begin(), processes.end(), id) == processes.end()) processes.push_back(id);
    }
    return processes;
}

// A service the bus started is told the bus's address in its environment.
std::vector<pid_t> EdsTestStore::busStartedProcesses(const std::vector<std::string>& nameParts) const {
    std::vector<std::filesystem::path> programs;
    for (const auto& [name, program] : edsTestServicePrograms(nameParts)) {
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(program, error);
        if (!error) programs.push_back(resolved);
    }
    const std::string starter = "DBUS_STARTER_ADDRESS=" + busAddress();
    std::vector<pid_t> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        std::error_code unreadable;
        const std::filesystem::path program = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        if (unreadable || std::find(programs.begin(), programs.end(), program) == programs.end()) continue;
        std::ifstream environment(entry.path() / "environ");
        for (std::string variable; std::getline(environment, variable, '\0');) {
            if (variable == starter) {
                processes.push_back(static_cast<pid_t>(std::stol(id)));
                break;
            }
        }
    }
    return processes;
}

// A service the bus has started but that has not taken its name yet ends with those that have.
void EdsTestStore::stopServices(const std::vector<std::string>& nameParts) {
    clients_.clear();
    std::vector<pid_t> processes = serviceProcesses(nameParts);
    const std::vector<pid_t> started = busStartedProcesses(nameParts);
    processes.insert(processes.end(), started.begin(), started.end());
    for (const pid_t process : processes) {
        kill(process, SIGKILL);
    }
    GError* error = nullptr;
    const GObjectPointer<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)};
    edsTestCheck(error, "the session bus");
    if (!edsTestWait([&] { return edsTestServiceNames(bus.get(), nameParts).empty(); }))
        throw std::runtime_error("the store's services stay");
}

// The client library connects each calendar on a thread of its own, one connection after another, and
// one whose asker has gone meanwhile still asks the bus to start the factory. A connection asked now is
// made after those.
void EdsTestStore::awaitConnectionsAskedBefore() {
    GError* error = nullptr;
    const GObjectPointer<ESource> scratch{e_source_new(nullptr, nullptr, &error)};
    edsTestCheck(error, "a scratch source");
    // Its answer comes in a context of its own, iterated here.
    GMainContext* const context = g_main_context_new();
    g_main_context_push_thread_default(context);
    const auto answered = std::make_shared<bool>(false);
    e_cal_client_connect(
        scratch.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS, noConnectedWait, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            GError* failure = nullptr;
            const GObjectPointer<EClient> client{e_cal_client_connect_finish(result, &failure)};
            g_clear_error(&failure);
            const std::unique_ptr<std::shared_ptr<bool>> flag{static_cast<std::shared_ptr<bool>*>(data)};
            **flag = true;
        },
        new std::shared_ptr<bool>(answered));
    const bool done = edsTestWait([&] {
        while (g_main_context_iteration(context, FALSE)) {
        }
        return *answered;
    });
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    if (!done) throw std::runtime_error("the client library's connections do not end");
}

// The library's own calls give up after 25 s, which a cold start on a loaded machine may take: the bus is
// asked to start the registry first, with time, and the writer asks for it then, once.
void EdsTestStore::startServices() {
    startService(registryName);
    if (!registry_) {
        GError* error = nullptr;
        registry_.reset(e_source_registry_new_sync(nullptr, &error));
        edsTestCheck(error, "the source registry");
    }
    if (!edsTestWait([&] { return followsRegistryService(); })) {
        throw std::runtime_error("the writer's registry does not follow the registry on the bus");
    }
}

// The library's objects for a registry's sources call the service that gave them, by its unique name: after
// a restart the writer's registry takes the new service's objects on a thread of its own, one source after
// another, some time after the name has its new owner.
bool EdsTestStore::followsRegistryService() {
    GError* error = nullptr;
    const GObjectPointer<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)};
    edsTestCheck(error, "the session bus");
    const EdsVariant owner = edsTestBusCall(bus.get(), "GetNameOwner", g_variant_new("(s)", registryName));
    if (!owner) return false;
    const gchar* current = nullptr;
    g_variant_get(owner.get(), "(&s)", &current);
    // Whether one of the object's interfaces is served by the current owner.
    const auto served = [&](GDBusObject* object) {
        GList* interfaces = g_dbus_object_get_interfaces(object);
        bool found = false;
        for (GList* item = interfaces; item != nullptr; item = item->next) {
            if (!G_IS_DBUS_PROXY(item->data)) continue;
            gchar* name = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(item->data));
            found = found || g_strcmp0(name, current) == 0;
            g_free(name);
        }
        g_list_free_full(interfaces, g_object_unref);
        return found;
    };
    GList* sources = e_source_registry_list_sources(registry_.get(), nullptr);
    bool follows = sources != nullptr;
    for (GList* item = sources; item != nullptr && follows; item = item->next) {
        const GObjectPointer<GDBusObject> object{e_source_ref_dbus_object(static_cast<ESource*>(item->data))};
        follows = object && served(object.get());
    }
    g_list_free_full(sources, g_object_unref);
    return follows;
}

// Not through GLib's shared connection, which the client under test uses: a watch of the bus tells the two
// apart.
void EdsTestStore::startService(const std::string& name) {
    GError* error = nullptr;
    const GObjectPointer<GDBusConnection> bus{g_dbus_connection_new_for_address_sync(
        busAddress().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error)};
    edsTestCheck(error, "a connection to the bus");
    edsTestBusCall(bus.get(), "StartServiceByName", g_variant_new("(su)", name.c_str(), 0u), edsServiceStartMs);
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
}

void EdsTestStore::runServicesByHand(const std::vector<std::string>& nameParts) {
    std::vector<std::string> names;
    for (auto [name, program] : edsTestServicePrograms(nameParts)) {
        gchar* arguments[] = {program.data(), nullptr};
        GError* error = nullptr;
        // Without G_SPAWN_DO_NOT_REAP_CHILD the service is left to the system, never a zombie of the test's.
        g_spawn_async(nullptr, arguments, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
        edsTestCheck(error, "running the service by hand");
        names.push_back(name);
    }
    if (!edsTestWait(
            [&] { return std::all_of(names.begin(), names.end(), [&](const auto& n) { return isRunning(n); }); }))
        throw std::runtime_error("the services run by hand did not come on the bus");
}

void EdsTestStore::removeEvent(const std::string& calendarID, const std::string& eventID,
                               const std::string& occurrence) {
    GError* error = nullptr;
    // One occurrence goes as the store's EXDATE of it.
    e_cal_client_remove_object_sync(
        client(calendarID), eventID.c_str(), occurrence.empty() ? nullptr : occurrence.c_str(),
        occurrence.empty() ? E_CAL_OBJ_MOD_ALL : E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    edsTestCheck(error, "removing the event");
}

}  // namespace nimbrel::testing_support
