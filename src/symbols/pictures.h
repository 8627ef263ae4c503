#pragma once

// The 18 symbol pictures, built into the program by the build from
// symbols/pictures/symbol_NN.jpg as constants in byte-string form: 25 × 25
// baseline JPEGs of one dark red symbol on white, all mutually distinct. The
// order is the list order; a symbol's index is its 1-based place in it.

#include "toolkit/base/byte_string.h"
#include "toolkit/pictures/renditions.h"

#include <array>
#include <cstdint>

namespace symbols {

inline constexpr int kSymbolCount = 18;

extern const std::uint8_t symbol_picture_01[]; // Gemini
extern const std::uint8_t symbol_picture_02[]; // Aries
extern const std::uint8_t symbol_picture_03[]; // Taurus
extern const std::uint8_t symbol_picture_04[]; // cross with a ring around its crossing
extern const std::uint8_t symbol_picture_05[]; // sun
extern const std::uint8_t symbol_picture_06[]; // snowflake
extern const std::uint8_t symbol_picture_07[]; // hexagram
extern const std::uint8_t symbol_picture_08[]; // Latin cross
extern const std::uint8_t symbol_picture_09[]; // eight-pointed star
extern const std::uint8_t symbol_picture_10[]; // rosette
extern const std::uint8_t symbol_picture_11[]; // drop
extern const std::uint8_t symbol_picture_12[]; // Om
extern const std::uint8_t symbol_picture_13[]; // blot
extern const std::uint8_t symbol_picture_14[]; // star and crescent
extern const std::uint8_t symbol_picture_15[]; // cross pattée
extern const std::uint8_t symbol_picture_16[]; // Aquarius
extern const std::uint8_t symbol_picture_17[]; // Cancer
extern const std::uint8_t symbol_picture_18[]; // Virgo

// The same symbols drawn at 2 and 3 times their size for high-density screens
// (symbol_NN@2x.jpg and symbol_NN@3x.jpg).
extern const std::uint8_t symbol_picture_01_2x[], symbol_picture_01_3x[];
extern const std::uint8_t symbol_picture_02_2x[], symbol_picture_02_3x[];
extern const std::uint8_t symbol_picture_03_2x[], symbol_picture_03_3x[];
extern const std::uint8_t symbol_picture_04_2x[], symbol_picture_04_3x[];
extern const std::uint8_t symbol_picture_05_2x[], symbol_picture_05_3x[];
extern const std::uint8_t symbol_picture_06_2x[], symbol_picture_06_3x[];
extern const std::uint8_t symbol_picture_07_2x[], symbol_picture_07_3x[];
extern const std::uint8_t symbol_picture_08_2x[], symbol_picture_08_3x[];
extern const std::uint8_t symbol_picture_09_2x[], symbol_picture_09_3x[];
extern const std::uint8_t symbol_picture_10_2x[], symbol_picture_10_3x[];
extern const std::uint8_t symbol_picture_11_2x[], symbol_picture_11_3x[];
extern const std::uint8_t symbol_picture_12_2x[], symbol_picture_12_3x[];
extern const std::uint8_t symbol_picture_13_2x[], symbol_picture_13_3x[];
extern const std::uint8_t symbol_picture_14_2x[], symbol_picture_14_3x[];
extern const std::uint8_t symbol_picture_15_2x[], symbol_picture_15_3x[];
extern const std::uint8_t symbol_picture_16_2x[], symbol_picture_16_3x[];
extern const std::uint8_t symbol_picture_17_2x[], symbol_picture_17_3x[];
extern const std::uint8_t symbol_picture_18_2x[], symbol_picture_18_3x[];

// The built-in pictures in list order: element i - 1 is symbol i.
inline const std::array<toolkit::ByteString, kSymbolCount>& built_in_symbols()
{
    static constexpr std::array<toolkit::ByteString, kSymbolCount> pictures{
        symbol_picture_01, symbol_picture_02, symbol_picture_03, symbol_picture_04, symbol_picture_05,
        symbol_picture_06, symbol_picture_07, symbol_picture_08, symbol_picture_09, symbol_picture_10,
        symbol_picture_11, symbol_picture_12, symbol_picture_13, symbol_picture_14, symbol_picture_15,
        symbol_picture_16, symbol_picture_17, symbol_picture_18,
    };
    return pictures;
}

// Each built-in picture with its renditions, in list order.
inline const std::array<toolkit::PictureRenditions, kSymbolCount>& built_in_symbol_renditions()
{
    static constexpr std::array<toolkit::PictureRenditions, kSymbolCount> renditions{{
        {symbol_picture_01, {symbol_picture_01_2x, symbol_picture_01_3x}},
        {symbol_picture_02, {symbol_picture_02_2x, symbol_picture_02_3x}},
        {symbol_picture_03, {symbol_picture_03_2x, symbol_picture_03_3x}},
        {symbol_picture_04, {symbol_picture_04_2x, symbol_picture_04_3x}},
        {symbol_picture_05, {symbol_picture_05_2x, symbol_picture_05_3x}},
        {symbol_picture_06, {symbol_picture_06_2x, symbol_picture_06_3x}},
        {symbol_picture_07, {symbol_picture_07_2x, symbol_picture_07_3x}},
        {symbol_picture_08, {symbol_picture_08_2x, symbol_picture_08_3x}},
        {symbol_picture_09, {symbol_picture_09_2x, symbol_picture_09_3x}},
        {symbol_picture_10, {symbol_picture_10_2x, symbol_picture_10_3x}},
        {symbol_picture_11, {symbol_picture_11_2x, symbol_picture_11_3x}},
        {symbol_picture_12, {symbol_picture_12_2x, symbol_picture_12_3x}},
        {symbol_picture_13, {symbol_picture_13_2x, symbol_picture_13_3x}},
        {symbol_picture_14, {symbol_picture_14_2x, symbol_picture_14_3x}},
        {symbol_picture_15, {symbol_picture_15_2x, symbol_picture_15_3x}},
        {symbol_picture_16, {symbol_picture_16_2x, symbol_picture_16_3x}},
        {symbol_picture_17, {symbol_picture_17_2x, symbol_picture_17_3x}},
        {symbol_picture_18, {symbol_picture_18_2x, symbol_picture_18_3x}},
    }};
    return renditions;
}

} // namespace symbols
