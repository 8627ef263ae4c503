#pragma once

// The complete bytes of a picture file as one block of the toolkit's array
// form: a 32-bit count of dimensions (1), the 32-bit byte count, the bytes.
// The runtime makes and checks blocks (array_block.h).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace toolkit {

// A pointer to the start of a block in byte-string form (or null: no bytes).
using ByteString = const std::uint8_t*;

// Header words of a block; blocks are 4-byte aligned.
inline constexpr std::size_t kArrayHeaderBytes = 2 * sizeof(std::uint32_t);

// The dimension count a block's header declares.
inline std::uint32_t block_dimensions(ByteString block)
{
    std::uint32_t dimensions;
    std::memcpy(&dimensions, block, sizeof dimensions);
    return dimensions;
}

// The bytes of a block known to be in byte-string form (the built-in pictures
// are); empty for null. The runtime's byte_string_bytes checks the form first.
inline std::span<const std::uint8_t> byte_string_contents(ByteString block)
{
    if (!block)
        return {};
    std::uint32_t count;
    std::memcpy(&count, block + sizeof(std::uint32_t), sizeof count);
    return {block + kArrayHeaderBytes, count};
}

} // namespace toolkit
