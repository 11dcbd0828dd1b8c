// SPDX-License-Identifier: GPL-2.0-or-later
// What the picture's Wayland code uses of the client library, one line
// each, for wayland_client.h to declare and wayland_client.cpp to look up
// (no include guard: it is read once for each use, with the two macros
// defined).
//   TAXAMETER_WAYLAND_FUNCTION(name)   a function of wayland-client-core.h
//   TAXAMETER_WAYLAND_INTERFACE(name)  a wl_interface of the core protocol
TAXAMETER_WAYLAND_FUNCTION(wl_proxy_marshal_flags)
TAXAMETER_WAYLAND_FUNCTION(wl_proxy_add_listener)
TAXAMETER_WAYLAND_FUNCTION(wl_proxy_destroy)
TAXAMETER_WAYLAND_FUNCTION(wl_proxy_get_version)
TAXAMETER_WAYLAND_FUNCTION(wl_proxy_create_wrapper)
TAXAMETER_WAYLAND_FUNCTION(wl_proxy_wrapper_destroy)
TAXAMETER_WAYLAND_FUNCTION(wl_proxy_set_queue)
TAXAMETER_WAYLAND_FUNCTION(wl_display_create_queue)
TAXAMETER_WAYLAND_FUNCTION(wl_event_queue_destroy)
TAXAMETER_WAYLAND_FUNCTION(wl_display_roundtrip_queue)
TAXAMETER_WAYLAND_FUNCTION(wl_display_flush)
TAXAMETER_WAYLAND_INTERFACE(wl_registry_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_callback_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_shm_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_shm_pool_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_buffer_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_compositor_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_subcompositor_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_surface_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_subsurface_interface)
TAXAMETER_WAYLAND_INTERFACE(wl_region_interface)
