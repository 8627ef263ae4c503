/*
 * Reads one cursor picture from an Xcursor theme without loading the rest of it.
 * cursor_theme_folders builds the search folders from the environment; load_theme_cursor tries
 * theme/cursors/name in each folder, parses it with read_xcursor, and otherwise follows the
 * Inherits line of index.theme, at most 8 themes deep. read_xcursor walks the table of contents
 * through the bounds-checked Words, picks the image chunk whose nominal size is nearest the one
 * asked, and copies its pixels, so a truncated or broken file gives nothing rather than reading
 * past its end.
 */
#include "toolkit/platform/wayland/theme_cursor.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace toolkit::wayland {

namespace {

constexpr std::uint32_t kMagic = 0x72756358; // "Xcur"
constexpr std::uint32_t kImageType = 0xfffd0002;
constexpr std::uint32_t kLargestSide = 0x7fff;
constexpr int kDeepestInheritance = 8;

// Little-endian 32-bit words at byte offsets; false past the end.
class Words {
public:
    // Holds a reference, so the vector must outlive the Words that reads it.
    explicit Words(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    bool read(std::size_t offset, std::uint32_t& word) const
    {
        // Written as a subtraction so that offset plus 4 cannot overflow; an offset past the end
        // fails as well.
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4)
            return false;
        const std::uint8_t* at = m_bytes.data() + offset;
        // The top byte is widened first so that its shift happens in unsigned 32 bits rather than
        // in int.
        word = at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
        return true;
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
};

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> inherited_themes(const std::vector<std::string>& folders, const std::string& theme)
{
    for (const std::string& folder : folders) {
        std::ifstream index(folder + "/" + theme + "/index.theme");
        // Only the first Inherits line of the first index.theme that has one counts; a missing
        // index, or one without that line, passes on to the next folder.
        for (std::string line; std::getline(index, line);) {
            if (line.rfind("Inherits", 0) != 0 || line.find('=') == std::string::npos)
                continue;
            std::vector<std::string> parents;
            std::istringstream names(line.substr(line.find('=') + 1));
            for (std::string name; std::getline(names, name, ',');) {
                // Names lose surrounding spaces, tabs, semicolons and carriage returns, and empty
                // names and the theme itself are dropped: "Inherits= core ; ,Adwaita" gives core
                // and Adwaita.
                name.erase(0, name.find_first_not_of(" \t;"));
                name.erase(name.find_last_not_of(" \t;\r") + 1);
                if (!name.empty() && name != theme)
                    parents.push_back(name);
            }
            return parents;
        }
    }
    return {};
}

std::optional<CursorImage> load_from(const std::vector<std::string>& folders, const std::string& theme,
                                     const std::string& name, int size, int depth)
{
    // The depth limit ends inheritance that loops back, such as A inheriting B inheriting A; a
    // name with a slash is refused so the theme stays one folder below each icon folder.
    if (depth > kDeepestInheritance || theme.empty() || theme.find('/') != std::string::npos)
        return std::nullopt;
    // Every folder's copy of the theme is tried before any inherited theme, and a file that is
    // present but broken does not stop the search.
    for (const std::string& folder : folders) {
        if (auto file = read_file(folder + "/" + theme + "/cursors/" + name)) {
            if (auto image = read_xcursor(*file, size))
                return image;
        }
    }
    for (const std::string& parent : inherited_themes(folders, theme)) {
        if (auto image = load_from(folders, parent, name, size, depth + 1))
            return image;
    }
    return std::nullopt;
}

} // namespace

std::optional<CursorImage> read_xcursor(const std::vector<std::uint8_t>& file, int size)
{
    Words words(file);
    std::uint32_t magic, header, version, entries;
    if (!words.read(0, magic) || magic != kMagic || !words.read(4, header) || !words.read(8, version) ||
        !words.read(12, entries))
        return std::nullopt;

    // The table of contents: type, nominal size and position of each chunk.
    std::optional<std::uint32_t> best_position;
    std::uint32_t best_size = 0;
    // Also bounded by the file's size, since each entry takes 12 bytes: a 120-byte file is read
    // for at most 10 entries whatever the header claims.
    for (std::uint32_t i = 0; i < entries && i < file.size() / 12; ++i) {
        std::size_t entry = header + static_cast<std::size_t>(i) * 12;
        std::uint32_t type, nominal, position;
        if (!words.read(entry, type) || !words.read(entry + 4, nominal) || !words.read(entry + 8, position))
            return std::nullopt;
        if (type != kImageType)
            continue;
        // Signed distances avoid unsigned wrap; a tie keeps the earlier entry, so for size 40 a 32
        // listed before a 48 wins.
        auto distance = [size](std::uint32_t n) { return std::abs(static_cast<long>(n) - size); };
        if (!best_position || distance(nominal) < distance(best_size)) {
            best_position = position;
            best_size = nominal;
        }
    }
    if (!best_position)
        return std::nullopt;

    // The chunk: header size, type, nominal size, version, width, height, hot spot, delay, pixels.
    std::size_t at = *best_position;
    std::uint32_t chunk_header, type, width, height, x_hot, y_hot;
    if (!words.read(at, chunk_header) || !words.read(at + 4, type) || type != kImageType ||
        !words.read(at + 16, width) || !words.read(at + 20, height) || !words.read(at + 24, x_hot) ||
        !words.read(at + 28, y_hot))
        return std::nullopt;
    // Sides from 1 to 32767 keep width times height small and every field within int; the hot spot
    // lies between 0 and the side.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide || x_hot > width || y_hot > height)
        return std::nullopt;
    // The pixels start after the header length the chunk itself gives.
    std::size_t pixels_at = at + chunk_header;
    std::size_t count = static_cast<std::size_t>(width) * height;
    // Compared by dividing the bytes left, so count times 4 is never computed and cannot overflow.
    if (pixels_at > file.size() || (file.size() - pixels_at) / 4 < count)
        return std::nullopt;

    CursorImage image{{static_cast<int>(width), static_cast<int>(height)},
                      {static_cast<int>(x_hot), static_cast<int>(y_hot)},
                      std::vector<std::uint32_t>(count)};
    // These reads cannot fail after the check above.
    for (std::size_t i = 0; i < count; ++i)
        words.read(pixels_at + 4 * i, image.pixels[i]);
    return image;
}

std::vector<std::string> cursor_theme_folders()
{
    std::string list;
    if (const char* path = std::getenv("XCURSOR_PATH"); path && *path) {
        list = path;
    } else {
        const char* home = std::getenv("HOME");
        const char* data_home = std::getenv("XDG_DATA_HOME");
        // XDG_DATA_HOME wins when set and not empty, else HOME/.local/share; with neither, only
        // the home and system folders remain.
        std::string user_data = data_home && *data_home ? data_home : home ? std::string(home) + "/.local/share" : "";
        if (!user_data.empty())
            list += user_data + "/icons:";
        if (home)
            list += std::string(home) + "/.icons:";
        list += "/usr/share/icons:/usr/share/pixmaps";
    }
    std::vector<std::string> folders;
    std::istringstream each(list);
    for (std::string folder; std::getline(each, folder, ':');) {
        // With HOME /h, XCURSOR_PATH "~/c::/x" gives /h/c and /x: a leading ~/ is expanded and
        // empty entries are dropped.
        if (folder.rfind("~/", 0) == 0 && std::getenv("HOME"))
            folder = std::getenv("HOME") + folder.substr(1);
        if (!folder.empty())
            folders.push_back(folder);
    }
    return folders;
}

std::optional<CursorImage> load_theme_cursor(const std::vector<std::string>& icon_folders, const std::string& theme,
                                             const std::string& name, int size)
{
    return load_from(icon_folders, theme, name, size, 0);
}

} // namespace toolkit::wayland
