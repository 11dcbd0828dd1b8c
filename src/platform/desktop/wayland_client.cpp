// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/wayland_client.h"

#include "platform/desktop/sdl_connection.h"

// The pointers that the names stand for; set by loadWaylandClient, each
// time to the same value (the process has one client library).
extern "C" {
#define TAXAMETER_WAYLAND_FUNCTION(name) decltype(taxameter_##name) taxameter_##name = nullptr;
#define TAXAMETER_WAYLAND_INTERFACE(name) const struct wl_interface* taxameter_##name = nullptr;
#include "platform/desktop/wayland_symbols.h"
#undef TAXAMETER_WAYLAND_FUNCTION
#undef TAXAMETER_WAYLAND_INTERFACE
}

namespace taxameter {

namespace {

template <class T>
bool load(T& target, const char* name) {
    target = reinterpret_cast<T>(loadedFunction("libwayland-client.so.0", name));
    return target != nullptr;
}

}  // namespace

bool loadWaylandClient() {
    bool all = true;
#define TAXAMETER_WAYLAND_FUNCTION(name) all = load(taxameter_##name, #name) && all;
#define TAXAMETER_WAYLAND_INTERFACE(name) all = load(taxameter_##name, #name) && all;
#include "platform/desktop/wayland_symbols.h"
#undef TAXAMETER_WAYLAND_FUNCTION
#undef TAXAMETER_WAYLAND_INTERFACE
    return all;
}

}  // namespace taxameter
