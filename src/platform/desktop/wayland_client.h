// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Wayland client library's typed requests (the generated
// wayland-client-protocol.h) over the library that SDL has loaded: the
// program does not link it. The core header's functions are declared as
// they are; then each name of wayland_symbols.h stands for a pointer of the
// same type, looked up once by loadWaylandClient, so that the protocol's
// inline wrappers, and every call here, go through the loaded library.
// Include this, and no other Wayland client header, where the calls are made.
#include <wayland-client-core.h>

#if defined(WAYLAND_CLIENT_PROTOCOL_H)
#error "wayland-client-protocol.h included before wayland_client.h: its wrappers would call the library directly"
#endif

extern "C" {
#define TAXAMETER_WAYLAND_FUNCTION(name) extern decltype(&::name) taxameter_##name;
#define TAXAMETER_WAYLAND_INTERFACE(name) extern const struct wl_interface* taxameter_##name;
#include "platform/desktop/wayland_symbols.h"
#undef TAXAMETER_WAYLAND_FUNCTION
#undef TAXAMETER_WAYLAND_INTERFACE
}

#define wl_proxy_marshal_flags (*taxameter_wl_proxy_marshal_flags)
#define wl_proxy_add_listener (*taxameter_wl_proxy_add_listener)
#define wl_proxy_destroy (*taxameter_wl_proxy_destroy)
#define wl_proxy_get_version (*taxameter_wl_proxy_get_version)
#define wl_proxy_create_wrapper (*taxameter_wl_proxy_create_wrapper)
#define wl_proxy_wrapper_destroy (*taxameter_wl_proxy_wrapper_destroy)
#define wl_proxy_set_queue (*taxameter_wl_proxy_set_queue)
#define wl_display_create_queue (*taxameter_wl_display_create_queue)
#define wl_event_queue_destroy (*taxameter_wl_event_queue_destroy)
#define wl_display_roundtrip_queue (*taxameter_wl_display_roundtrip_queue)
#define wl_display_flush (*taxameter_wl_display_flush)
#define wl_registry_interface (*taxameter_wl_registry_interface)
#define wl_callback_interface (*taxameter_wl_callback_interface)
#define wl_shm_interface (*taxameter_wl_shm_interface)
#define wl_shm_pool_interface (*taxameter_wl_shm_pool_interface)
#define wl_buffer_interface (*taxameter_wl_buffer_interface)
#define wl_compositor_interface (*taxameter_wl_compositor_interface)
#define wl_subcompositor_interface (*taxameter_wl_subcompositor_interface)
#define wl_surface_interface (*taxameter_wl_surface_interface)
#define wl_subsurface_interface (*taxameter_wl_subsurface_interface)
#define wl_region_interface (*taxameter_wl_region_interface)

// The header's declarations of the interfaces now read
// `extern const struct wl_interface (*taxameter_...)`.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <wayland-client-protocol.h>
#pragma GCC diagnostic pop

namespace taxameter {

// Looks up every name of wayland_symbols.h in the client library SDL has
// loaded; false (and nothing to call) when it has not, or lacks one.
bool loadWaylandClient();

}  // namespace taxameter
