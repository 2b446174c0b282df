// UI images as triangles: the picture's shape in the image's box, tinted, cut to its fill amount.
#pragma once

#include <cstdint>

#include "engine/frontend/geometry.h"
#include "engine/frontend/picture_book.h"

namespace engine {
class Image;
}

namespace engine::frontend {

// `box` is the image's box in window pixels (top-left corner), `unit` the window pixels per canvas
// unit, `tint` the button look's tint (white without a button), `canvas` the canvas's area in the
// window (a modal picture's backdrop covers it).
// `backdrop` false leaves a modal picture's backdrop out (drawn apart, as a shade).
void imageTriangles(Triangles& out, const Image& image, const Picture& picture, const Box& box, float unit, Color tint,
                    const Box& canvas, bool backdrop = true);

// A hash of everything imageTriangles draws from those same arguments, so that a frame can reuse
// the triangles of an image that stays as it was.
std::uint64_t imageName(const Image& image, const Picture& picture, const Box& box, float unit, Color tint,
                        const Box& canvas);

// a x b per channel.
Color multiply(Color a, Color b);

}  // namespace engine::frontend
