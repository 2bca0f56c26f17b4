#pragma once
// Engine-internal: upright copies of a picture into the software back-end's
// 32-bit XRGB frame, pixel for pixel what SDL's software renderer makes of
// the same RenderCopy, only cheaper. Upright copies are most of a software
// frame (a scrolling map is hundreds of them) and SDL's general blitters test
// every flag for every pixel; these loops are chosen once per copy and skip
// the pixels a copy leaves alone.
//
// [X] unscaled and scaled (nearest) copies of an RGBA32 picture, straight
//     alpha, with colour and opacity modulation
// [X] straight-alpha, additive and opaque blending with SDL's integer
//     arithmetic: its plain-blend rounding for unscaled copies without
//     modulation, its general rounding everywhere else
// [X] SDL's sampling of scaled copies, also when the clip or the frame's
//     edge cuts them (SDL moves the source rectangle then, rounded its way)
// [X] straight-alpha fills of one colour over an upright rectangle (a
//     fade's cover is one over the whole frame), SDL's fill arithmetic
// [X] four pixels at a time where SSE2 is there, the same arithmetic; four
//     opaque pixels of a plain blend stored without blending; a small patch
//     of one colour under the general rounding drawn as that blended fill
// [ ] source rectangles that leave the picture: answered false, for SDL
// [ ] turned and flipped copies, linear sampling: not handled here

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/SoftwareRaster.h"

namespace qw::raster {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// A whole RGBA32 picture (rows top first).
struct Picture {
  const uint8_t* rgba = nullptr;
  int pitch = 0;  // bytes a row
  int width = 0;
  int height = 0;
};

/// Copies `source` (picture pixels) onto `destination` (frame pixels),
/// scaled when the sizes differ, modulated by `color`, cut to `clip` and the
/// frame. False, having drawn nothing, for a case it leaves to SDL.
bool copyUpright(const Target& target, const Picture& picture, PixelRect source, PixelRect destination,
                 Color4B color, Blend blend, const Clip& clip);

/// Blends `color` at its alpha over `rect` (frame pixels), cut to `clip` and
/// the frame: what SDL's software renderer makes of a blended fill, at a
/// fraction of its per-pixel cost (two channels share each multiply).
void blendFill(const Target& target, PixelRect rect, Color4B color, const Clip& clip);

}  // namespace qw::raster
