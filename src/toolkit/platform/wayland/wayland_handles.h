/*
 * Gives each raw handle one owner. Release overloads a call operator for each object type, so
 * Owned<T> is a unique_ptr that runs that type's destroy, disconnect, unref or free, picked from
 * the pointer's type at compile time; a type without an overload cannot be an Owned. OwnedFd and
 * Mapping do the same for a file descriptor and an mmap region. All three are move-only, and an
 * owner that has been moved from holds nothing and so releases nothing.
 */
#pragma once

// Owning handles for everything the Wayland platform holds of libwayland,
// the generated protocols, xkbcommon and libdecor: each object has one
// owner, and is destroyed when its owner lets go of it. Release in reverse
// order of making (members are declared in the order they are made).

#include "toolkit/platform/wayland/protocols/fractional-scale-v1.h"
#include "toolkit/platform/wayland/protocols/viewporter.h"
#include "toolkit/platform/wayland/protocols/xdg-activation-v1.h"
#include "toolkit/platform/wayland/protocols/xdg-decoration-unstable-v1.h"
#include "toolkit/platform/wayland/protocols/xdg-shell.h"

#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <memory>
#include <utility>

namespace toolkit::wayland {

// unique_ptr calls these only for a non-null pointer, so an empty Owned releases nothing.
struct Release {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
    void operator()(wl_registry* registry) const { wl_registry_destroy(registry); }
    void operator()(wl_compositor* compositor) const { wl_compositor_destroy(compositor); }
    void operator()(wl_shm* shm) const { wl_shm_destroy(shm); }
    void operator()(wl_shm_pool* pool) const { wl_shm_pool_destroy(pool); }
    void operator()(wl_buffer* buffer) const { wl_buffer_destroy(buffer); }
    void operator()(wl_surface* surface) const { wl_surface_destroy(surface); }
    void operator()(wl_region* region) const { wl_region_destroy(region); }
    void operator()(wl_output* output) const { wl_output_destroy(output); }
    void operator()(wl_seat* seat) const { wl_seat_destroy(seat); }
    void operator()(wl_pointer* pointer) const { wl_pointer_destroy(pointer); }
    void operator()(wl_keyboard* keyboard) const { wl_keyboard_destroy(keyboard); }
    void operator()(xdg_wm_base* base) const { xdg_wm_base_destroy(base); }
    void operator()(xdg_surface* surface) const { xdg_surface_destroy(surface); }
    void operator()(xdg_toplevel* toplevel) const { xdg_toplevel_destroy(toplevel); }
    void operator()(zxdg_decoration_manager_v1* manager) const { zxdg_decoration_manager_v1_destroy(manager); }
    void operator()(zxdg_toplevel_decoration_v1* decoration) const { zxdg_toplevel_decoration_v1_destroy(decoration); }
    void operator()(xdg_activation_v1* activation) const { xdg_activation_v1_destroy(activation); }
    void operator()(xdg_activation_token_v1* token) const { xdg_activation_token_v1_destroy(token); }
    void operator()(wp_viewporter* viewporter) const { wp_viewporter_destroy(viewporter); }
    void operator()(wp_viewport* viewport) const { wp_viewport_destroy(viewport); }
    void operator()(wp_fractional_scale_manager_v1* manager) const { wp_fractional_scale_manager_v1_destroy(manager); }
    void operator()(wp_fractional_scale_v1* scale) const { wp_fractional_scale_v1_destroy(scale); }
    void operator()(wl_cursor_theme* theme) const { wl_cursor_theme_destroy(theme); }
    // xkbcommon and libdecor objects are reference-counted: these drop one reference rather than
    // destroying the object outright.
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
    void operator()(libdecor* context) const { libdecor_unref(context); }
    void operator()(libdecor_frame* frame) const { libdecor_frame_unref(frame); }
    // The one libdecor type that is freed rather than unreferenced.
    void operator()(libdecor_state* state) const { libdecor_state_free(state); }
};

template <typename Object>
using Owned = std::unique_ptr<Object, Release>;

// A file descriptor of ours.
class OwnedFd {
public:
    OwnedFd() = default;
    // Takes the descriptor as it is; a negative value means none and is never closed.
    explicit OwnedFd(int fd) : m_fd(fd) {}
    // The source is left at -1 so that its destructor closes nothing.
    OwnedFd(OwnedFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept
    {
        // Swapping hands this object's old descriptor to the source, which closes it when it is
        // destroyed.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~OwnedFd()
    {
        // 0 is a valid descriptor, so only negative values mean empty.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A memory mapping of ours.
class Mapping {
public:
    Mapping() = default;
    // MAP_FAILED becomes null, so operator bool tells a failed mmap apart; the size is kept for
    // munmap.
    Mapping(void* address, std::size_t size) : m_address(address == MAP_FAILED ? nullptr : address), m_size(size) {}
    Mapping(Mapping&& other) noexcept
        : m_address(std::exchange(other.m_address, nullptr)), m_size(std::exchange(other.m_size, 0))
    {
    }
    Mapping& operator=(Mapping&& other) noexcept
    {
        // As with OwnedFd, the old mapping moves into the source and is unmapped with it.
        std::swap(m_address, other.m_address);
        std::swap(m_size, other.m_size);
        return *this;
    }
    ~Mapping()
    {
        if (m_address)
            munmap(m_address, m_size);
    }
    // Null when empty; nothing here checks an access against size().
    unsigned char* bytes() const { return static_cast<unsigned char*>(m_address); }
    std::size_t size() const { return m_size; }
    explicit operator bool() const { return m_address != nullptr; }

private:
    void* m_address = nullptr;
    std::size_t m_size = 0;
};

} // namespace toolkit::wayland
