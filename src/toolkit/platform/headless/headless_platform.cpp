/*
 * Implements the platform in memory. Script calls queue steps, and wait_event hands them out one
 * at a time, moving a fake clock through the waits. Window calls keep a record per handle,
 * numbered from 1 by one counter, holding an ARGB32 copy of the presented pixels. The record stays
 * after destroy_window so tests can still read it. window_buffer can lend those pixels, so that
 * present only counts a frame composed in them.
 */
#include "toolkit/platform/headless/headless_platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/base/invariant.h"

namespace toolkit {

HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::push(PlatformEvent event) { m_script.push_back({event, 0}); }

void HeadlessPlatform::click(Point point, WindowHandle window)
{
    push({PlatformEvent::Type::mouse_moved, window, point});
    push({PlatformEvent::Type::button_pressed, window, point});
    push({PlatformEvent::Type::button_released, window, point});
}

void HeadlessPlatform::press_key(Key key, WindowHandle window)
{
    push({PlatformEvent::Type::key_pressed, window, {}, key});
    push({PlatformEvent::Type::key_released, window, {}, key});
}

void HeadlessPlatform::move_mouse(Point point, WindowHandle window) { push({PlatformEvent::Type::mouse_moved, window, point}); }

void HeadlessPlatform::wait(int ms) { m_script.push_back({std::nullopt, ms}); }

Color HeadlessPlatform::pixel(WindowHandle handle, int x, int y) const
{
    cairo_surface_t* pixels = window(handle).pixels.get();
    // Each pixel is a native-endian 32-bit ARGB word, so shifts, not byte order, pick out red,
    // green and blue. Alpha is dropped.
    const unsigned char* row = cairo_image_surface_get_data(pixels) + y * cairo_image_surface_get_stride(pixels);
    std::uint32_t argb;
    std::memcpy(&argb, row + 4 * x, 4);
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
}

bool HeadlessPlatform::open(const PlatformPictures& pictures, std::string& error)
{
    if (!m_open_failure.empty()) {
        error = m_open_failure;
        return false;
    }
    m_pictures = pictures;
    // The hand cursor is worked out again whenever the pictures or the scale change, so open and
    // set_display_scale may come in either order.
    m_hand_cursor = hand_cursor_for_scale(m_pictures, m_scale);
    m_log.push_back("open");
    return true;
}

void HeadlessPlatform::set_display_scale(int scale)
{
    m_scale = scale;
    m_hand_cursor = hand_cursor_for_scale(m_pictures, m_scale);
}

void HeadlessPlatform::close() { m_log.push_back("close"); }

WindowHandle HeadlessPlatform::create_window(const WindowOptions& options)
{
    CairoSurface pixels(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, options.client_size.width, options.client_size.height));
    // When cairo cannot make the surface the result is handle 0, no window, and no handle number
    // is used up.
    if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS)
        return 0;
    WindowHandle handle = m_next_handle++;
    WindowRecord record;
    record.title = options.title;
    record.window_class = options.window_class;
    record.client_size = options.client_size;
    record.client_position = options.client_position;
    record.modal_for = options.modal_for;
    record.pixels = std::move(pixels);
    m_windows.emplace(handle, std::move(record));
    m_log.push_back("create " + std::to_string(handle) + " " + options.title);
    return handle;
}

void HeadlessPlatform::show_window(WindowHandle window, bool activate)
{
    m_windows.at(window).visible = true;
    if (activate)
        ++m_windows.at(window).activations;
    m_log.push_back("show " + std::to_string(window));
}

void HeadlessPlatform::destroy_window(WindowHandle window)
{
    WindowRecord& record = m_windows.at(window);
    record.destroyed = true;
    record.visible = false;
    // The record itself holds one reference, so a count above one means a caller still has the
    // buffer.
    record.buffer_held_at_destroy = record.lent && cairo_surface_get_reference_count(record.lent.get()) > 1;
    record.lent.reset();
    m_log.push_back("destroy " + std::to_string(window));
}

CairoSurface HeadlessPlatform::window_buffer(WindowHandle window, Size device_size)
{
    WindowRecord& record = m_windows.at(window);
    if (!m_offers_buffers || device_size != record.client_size)
        return {};
    cairo_surface_t* pixels = record.pixels.get();
    // The buffer wraps the window's own pixel memory without copying it, so drawing in the buffer
    // draws in the window. The record keeps a reference so present and destroy_window can
    // recognise it.
    CairoSurface buffer(cairo_image_surface_create_for_data(cairo_image_surface_get_data(pixels), CAIRO_FORMAT_ARGB32,
                                                            device_size.width, device_size.height,
                                                            cairo_image_surface_get_stride(pixels)));
    record.lent.reset(cairo_surface_reference(buffer.get()));
    return buffer;
}

void HeadlessPlatform::present(WindowHandle window, cairo_surface_t* frame, std::span<const Rect> changed)
{
    // A frame whose data is the window's own pixels came from window_buffer and is already in
    // place, so only the count and the rectangles are recorded.
    if (WindowRecord& lender = m_windows.at(window);
        lender.lent && cairo_image_surface_get_data(frame) == cairo_image_surface_get_data(lender.pixels.get())) {
        ++m_presents; // composed in the window's own pixels
        m_last_presented.assign(changed.begin(), changed.end());
        return;
    }
    // Copied byte for byte, as a window system takes them: the frame's device
    // scale (its drawing's business) plays no part. A frame of another size
    // (the display scale changed) replaces the window's pixels, as a new
    // buffer does.
    WindowRecord& record = m_windows.at(window);
    Size size{cairo_image_surface_get_width(frame), cairo_image_surface_get_height(frame)};
    // The old pixels are dropped along with any lent buffer, and this frame and later ones are
    // copied into the new surface.
    if (size != record.client_size) {
        CairoSurface resized(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
        VERIFY(cairo_surface_status(resized.get()) == CAIRO_STATUS_SUCCESS, "a headless window's pixels could not be made");
        record.lent.reset();
        record.pixels = std::move(resized);
        record.client_size = size;
    }
    cairo_surface_t* pixels = record.pixels.get();
    // Flushing before reading and marking dirty after writing keep cairo in step with the direct
    // memory access.
    cairo_surface_flush(frame);
    cairo_surface_flush(pixels);
    Rect bounds{0, 0, std::min(cairo_image_surface_get_width(frame), cairo_image_surface_get_width(pixels)),
                std::min(cairo_image_surface_get_height(frame), cairo_image_surface_get_height(pixels))};
    const unsigned char* from = cairo_image_surface_get_data(frame);
    unsigned char* to = cairo_image_surface_get_data(pixels);
    int from_stride = cairo_image_surface_get_stride(frame), to_stride = cairo_image_surface_get_stride(pixels);
    for (const Rect& r : changed) {
        // Each rectangle is clipped to both surfaces. For example, {10, 10, 50, 50} on a 40 x 30
        // frame copies rows 10 to 29, 30 pixels or 120 bytes each.
        Rect clipped = intersect(r, bounds);
        for (int y = clipped.y; y < clipped.bottom(); ++y)
            std::memcpy(to + y * to_stride + 4 * clipped.x, from + y * from_stride + 4 * clipped.x,
                        static_cast<std::size_t>(clipped.width) * 4);
    }
    cairo_surface_mark_dirty(pixels);
    ++m_presents;
    m_last_presented.assign(changed.begin(), changed.end());
}

void HeadlessPlatform::set_cursor(Cursor cursor) { m_cursor = cursor; }

WindowHandle HeadlessPlatform::newest_open_window() const
{
    // Handles only grow, so the highest handle not destroyed is the newest open window. The result
    // is 0 when every window is gone.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (!it->second.destroyed)
            return it->first;
    }
    return 0;
}

std::optional<PlatformEvent> HeadlessPlatform::wait_event(int timeout_ms)
{
    // Once the script is used up, every call answers end_of_input at once instead of blocking.
    if (m_script.empty())
        return PlatformEvent{PlatformEvent::Type::end_of_input, newest_open_window(), {}, Key::other};
    Step& step = m_script.front();
    if (step.event) {
        PlatformEvent event = *step.event;
        m_script.pop_front();
        // Window 0 is resolved when the event is delivered, not when it is pushed, so it names
        // whatever window is newest then.
        if (event.window == 0)
            event.window = newest_open_window();
        return event;
    }
    // A wait step ends the call with nothing even when there is no deadline, and a shorter timeout
    // uses up only part of it. For example, wait(100) then wait_event(30) moves the clock 30 ms
    // and leaves 70.
    if (timeout_ms < 0 || timeout_ms >= step.wait_ms) {
        m_now += static_cast<std::uint64_t>(step.wait_ms);
        m_script.pop_front();
    } else {
        m_now += static_cast<std::uint64_t>(timeout_ms);
        step.wait_ms -= timeout_ms;
    }
    return std::nullopt;
}

bool HeadlessPlatform::launch(const std::vector<std::string>& argv)
{
    // Every argument list is recorded, whether or not the launch is set to succeed.
    m_launches.push_back(argv);
    return m_launch_succeeds;
}

void HeadlessPlatform::message_box_opened(std::string_view caption, std::string_view text, int style)
{
    m_message_boxes.push_back({std::string(caption), std::string(text), style});
    m_log.push_back("message box " + std::string(caption));
}

} // namespace toolkit
