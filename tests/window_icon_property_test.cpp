// The window icon property as a window manager reads it back from a real X
// server (an Xvfb of the test's own): every size that decodes, word for word
// as the whole set built in memory, and nothing of the building left on the
// window.

// Before Xlib, whose macros (None, Bool) would rename the framework's own.
#include <gtest/gtest.h>

#include "toolkit/platform/png_pictures.h"
#include "toolkit/platform/x11/window_icon_property.h"
#include "toolkit/runtime/array_block.h"
#include "ui/pictures.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using toolkit::ByteString;

// What a window manager sees of a window's properties.
struct Seen {
    std::vector<long> icon;                  // _NET_WM_ICON's words; empty where there is none
    std::vector<std::string> property_names; // all the window's properties
    int icon_notifications = 0;              // PropertyNotify events telling of a new _NET_WM_ICON
};

// The set as one block of words, built the plain way: for each picture that
// decodes its width, its height and its straight pixels.
std::vector<long> whole_set(const std::vector<ByteString>& pictures)
{
    std::vector<long> words;
    for (ByteString picture : pictures) {
        toolkit::CairoSurface icon = toolkit::decode_png(picture);
        if (!icon)
            continue;
        words.push_back(cairo_image_surface_get_width(icon.get()));
        words.push_back(cairo_image_surface_get_height(icon.get()));
        toolkit::for_each_straight_pixel(icon.get(), [&words](int, int, std::uint32_t pixel) { words.push_back(pixel); });
    }
    return words;
}

// The sizes in a set of words, as "WxH", read by their headers.
std::vector<std::string> sizes_in(const std::vector<long>& words)
{
    std::vector<std::string> sizes;
    for (std::size_t at = 0; at + 1 < words.size(); at += 2 + static_cast<std::size_t>(words[at] * words[at + 1]))
        sizes.push_back(std::to_string(words[at]) + "x" + std::to_string(words[at + 1]));
    return sizes;
}

class WindowIconProperty : public ::testing::Test {
protected:
    // One Xvfb for the cases, on the first display number free (-displayfd).
    static void SetUpTestSuite()
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(ready[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "64x64x24", "-nolisten", "tcp", nullptr};
        int spawned = posix_spawnp(&s_server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        ASSERT_EQ(spawned, 0) << "cannot start Xvfb";
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        s_display = XOpenDisplay((":" + number).c_str());
        ASSERT_NE(s_display, nullptr) << "cannot open Xvfb's display :" << number;
        s_old_handler = XSetErrorHandler([](Display*, XErrorEvent* error) {
            ++s_x_errors;
            ADD_FAILURE() << "X error " << int{error->error_code} << " from request " << int{error->request_code};
            return 0;
        });
    }

    static void TearDownTestSuite()
    {
        if (s_display) {
            XCloseDisplay(s_display);
            XSetErrorHandler(s_old_handler);
        }
        s_display = nullptr;
        if (s_server > 0) {
            kill(s_server, SIGTERM);
            waitpid(s_server, nullptr, 0);
        }
        s_server = 0;
    }

    void SetUp() override { ASSERT_NE(s_display, nullptr); }

    void TearDown() override { forget_window(); }

    // A bare window, without a property, in place of the last one.
    void make_window()
    {
        forget_window();
        m_window = XCreateSimpleWindow(s_display, DefaultRootWindow(s_display), 0, 0, 64, 64, 0, 0, 0);
        m_icon = XInternAtom(s_display, "_NET_WM_ICON", False);
    }

    void forget_window()
    {
        if (s_display && m_window)
            XDestroyWindow(s_display, m_window);
        m_window = 0;
    }

    // The icon as the window is given it when made: the first size alone.
    void give_first_size(ByteString picture)
    {
        std::vector<long> words = whole_set({picture});
        XChangeProperty(s_display, m_window, m_icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(words.data()), static_cast<int>(words.size()));
    }

    // Writes the icons while watching the window as a window manager does.
    Seen write_and_read_back(const std::vector<ByteString>& pictures)
    {
        XSelectInput(s_display, m_window, PropertyChangeMask);
        XSync(s_display, True); // only the events of the writing from here on
        toolkit::write_window_icons(s_display, m_window, pictures);
        XSync(s_display, False);

        Seen seen;
        while (XPending(s_display)) {
            XEvent event;
            XNextEvent(s_display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == m_icon &&
                event.xproperty.state == PropertyNewValue)
                ++seen.icon_notifications;
        }
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(s_display, m_window, m_icon, 0, 1L << 24, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success && data) {
            EXPECT_EQ(format, 32);
            EXPECT_EQ(after, 0u);
            // The server keeps 32 bits a word; Xlib hands them back sign-extended.
            const long* words = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                seen.icon.push_back(static_cast<std::uint32_t>(words[i]));
        }
        if (data)
            XFree(data);
        int names = 0;
        if (Atom* atoms = XListProperties(s_display, m_window, &names)) {
            for (int i = 0; i < names; ++i) {
                char* name = XGetAtomName(s_display, atoms[i]);
                seen.property_names.push_back(name);
                XFree(name);
            }
            XFree(atoms);
        }
        return seen;
    }

    static inline Display* s_display = nullptr;
    static inline pid_t s_server = 0;
    static inline int s_x_errors = 0;
    static inline XErrorHandler s_old_handler = nullptr;
    Window m_window = 0;
    Atom m_icon = 0;
};

struct ReleaseBlock {
    void operator()(std::uint8_t* block) const { toolkit::release_block(block); }
};

TEST_F(WindowIconProperty, HoldsEverySizeThatDecodesSwappedInWhole)
{
    // A PNG cut short after its header: it names a size but has no pixels.
    std::unique_ptr<std::uint8_t, ReleaseBlock> cut_short(
        toolkit::make_byte_string(toolkit::byte_string_contents(ui::icon_48_picture).first(100)));
    const ByteString broken = cut_short.get();
    const std::vector<ByteString> program_icons = {ui::icon_32_picture, ui::icon_48_picture, ui::icon_64_picture,
                                                   ui::icon_96_picture, ui::icon_256_picture};
    const struct {
        const char* name;
        bool first_size_given; // as the window is made, with the 32-pixel size alone
        std::vector<ByteString> pictures;
        std::vector<std::string> sizes; // of the icon read back
    } cases[] = {
        {"the program's five sizes after the first", true, program_icons,
         {"32x32", "48x48", "64x64", "96x96", "256x256"}},
        {"the five on a window without an icon", false, program_icons,
         {"32x32", "48x48", "64x64", "96x96", "256x256"}},
        {"a size that does not decode is left out", true,
         {ui::icon_32_picture, broken, ui::icon_96_picture, ui::icon_256_picture},
         {"32x32", "96x96", "256x256"}},
        {"none decodes: the first size stays", true, {broken}, {"32x32"}},
        {"none decodes on a window without an icon", false, {broken, nullptr}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_window();
        if (c.first_size_given)
            give_first_size(ui::icon_32_picture);

        Seen seen = write_and_read_back(c.pictures);

        EXPECT_EQ(sizes_in(seen.icon), c.sizes);
        std::vector<long> expected = whole_set(c.pictures);
        if (expected.empty() && c.first_size_given)
            expected = whole_set({ui::icon_32_picture});
        EXPECT_TRUE(seen.icon == expected) << "the icon read back differs from the whole set: " << seen.icon.size()
                                           << " words against " << expected.size();
        std::vector<std::string> only_the_icon;
        if (!c.sizes.empty())
            only_the_icon.push_back("_NET_WM_ICON");
        EXPECT_EQ(seen.property_names, only_the_icon) << "something of the building is left on the window";
        // Built in place, the icon would change with every piece written, and
        // a window manager would read each part on its notification.
        EXPECT_LE(seen.icon_notifications, 2) << "_NET_WM_ICON changed piece by piece";
    }
    EXPECT_EQ(s_x_errors, 0);
}

} // namespace
