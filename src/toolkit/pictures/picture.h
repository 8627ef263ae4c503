#pragma once

// The pictures layer: JPEG and GIF bytes decoded into composed frames on
// cairo images, never ending the process whatever the bytes. It links base.
//
// This header is a decoded picture, ready to draw: every frame is already composed, so a
// frame is an opaque image of the picture's full size. JPEG gives one frame.
// A GIF of one frame is drawn without transparency (transparent pixels show
// their palette colour). A GIF of several frames is composed on a canvas of
// its screen size that starts white, each frame drawn over the previous one
// with its transparent pixels left out. The composition is made once: when
// the animation loops, the first frame shows as it was composed on white.
// (The program's pictures cover the whole screen with every frame, where the
// two are the same.)

#include "toolkit/base/cairo_handles.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace toolkit {

struct PictureFrame {
    // CAIRO_FORMAT_RGB24 image surface of the picture's size times scale.
    SharedCairoSurface image;
    int delay_ms = 0; // how long the frame shows; 0 for a still picture
    // Image pixels per picture pixel: 1, or N for a rendition drawn for
    // display scale N (a picture shown in its place at N times the detail).
    int scale = 1;
};

// Composes the later frames of an animation decoded on demand, each once
// however many copies of the picture ask for it.
class LaterFrames {
public:
    virtual ~LaterFrames() = default;
    // Null when the frame cannot be composed (storage ran out).
    virtual SharedCairoSurface compose(std::size_t index) = 0;
};

struct Picture {
    int width = 0; // in picture pixels, whatever the frames' scale
    int height = 0;
    // Every frame with its delay; decoded on demand, an animation's frames
    // after the first have no image until compose_frame.
    std::vector<PictureFrame> frames;
    std::shared_ptr<LaterFrames> later_frames;

    bool animated() const { return frames.size() > 1; }
    // Gives the frame its image if it has none yet.
    void compose_frame(std::size_t index)
    {
        if (index < frames.size() && !frames[index].image && later_frames)
            frames[index].image = later_frames->compose(index);
    }
};

// Decodes JPEG or GIF bytes (told apart by their signature). Bytes that are
// not a complete, valid picture give nothing, and so does a picture that
// declares more pixels than its bytes could hold (refused before its pixels are
// decoded). Decoding never ends the process and throws nothing: storage that
// runs out also gives nothing.
std::optional<Picture> decode_picture(std::span<const std::uint8_t> bytes);

// The same, with an animation's frames after the first composed only when
// asked for (Picture::compose_frame): showing a picture first needs its
// first frame alone. The bytes are still read and checked whole here.
std::optional<Picture> decode_picture_on_demand(std::span<const std::uint8_t> bytes);

// For bytes that outlive every copy of the picture and are known to decode
// (the program's built-in pictures): an animation's later frames are also
// read from the bytes only when first composed.
std::optional<Picture> decode_lasting_picture_on_demand(std::span<const std::uint8_t> bytes);

// A GIF frame delay of 0 shows for 50 ms.
inline constexpr int kZeroDelayMs = 50;

} // namespace toolkit
