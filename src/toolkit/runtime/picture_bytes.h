#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace toolkit {

// The bytes of the picture a box shows. A built-in picture's bytes last as
// long as the process, so a box that shows one refers to them (the grid shows
// the same few symbols in a hundred boxes); other bytes are the box's own
// copy, since the program may free its byte string at any time.
class PictureBytes {
public:
    PictureBytes() = default;
    PictureBytes(PictureBytes&&) noexcept = default; // the copy's buffer moves with it
    PictureBytes& operator=(PictureBytes&&) noexcept = default;
    PictureBytes(const PictureBytes&) = delete;
    PictureBytes& operator=(const PictureBytes&) = delete;

    void refer_to_lasting(std::span<const std::uint8_t> lasting)
    {
        m_own = std::vector<std::uint8_t>(); // gives a copy's storage back, as assigning {} would not
        m_bytes = lasting;
    }
    void copy(std::span<const std::uint8_t> bytes)
    {
        m_own.assign(bytes.begin(), bytes.end());
        m_bytes = m_own;
    }
    void clear()
    {
        m_own = std::vector<std::uint8_t>();
        m_bytes = {};
    }

    std::span<const std::uint8_t> view() const { return m_bytes; }
    bool empty() const { return m_bytes.empty(); }

private:
    std::vector<std::uint8_t> m_own;
    std::span<const std::uint8_t> m_bytes;
};

} // namespace toolkit
