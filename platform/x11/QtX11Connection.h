#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

struct xcb_connection_t;

namespace nimbrel {

// Qt's own connection to the X server and the root window of its first screen, on which the
// desktop-wide events are read.
struct QtX11Connection {
    xcb_connection_t* connection = nullptr;
    std::uint32_t root = 0;
};

// Nothing when no Qt application runs on X11.
std::optional<QtX11Connection> qtX11Connection();

// Whether Qt's connection to the X server has broken (xcb reports an error on it, after which it does nothing
// more); false when no Qt application runs on X11.
bool qtX11ConnectionBroken();

// A reply or error of xcb, which allocates them with malloc.
struct FreeX11Reply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, FreeX11Reply>;

// The atom of that name, made when the server does not know it yet; none (0) when the server fails.
std::uint32_t internX11Atom(xcb_connection_t* connection, std::string_view name);

}  // namespace nimbrel
