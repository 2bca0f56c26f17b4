#pragma once
// Engine-internal: fills a parallelogram (any affine image of a rectangle)
// or a triangle straight into a 32-bit XRGB frame, sampling the picture
// nearest. The software back-end uses it for sheared quads, which SDL's
// software triangles draw about three times slower than turned copies, and
// for textured triangles of one colour (meshes), which SDL's software
// geometry fills at a high cost per triangle.
//
// [X] textured (RGBA, straight alpha) or solid colour
// [X] colour and opacity modulation; straight-alpha, additive and opaque
//     blending with the same integer arithmetic as SDL's software blitter
// [X] clipped to a pixel rectangle; a pixel is covered when its centre lies
//     inside (edges half-open, so neighbouring pieces neither overlap nor gap;
//     a centre exactly on an edge goes the way SDL's rounded copies go)
// [ ] no linear sampling, no premultiplied blending (the software back-end
//     draws premultiplied as straight alpha everywhere, so pieces look the
//     same sheared or not)

#include <cstdint>

#include "engine/Geometry.h"

namespace qw::raster {

struct Target {
  uint32_t* pixels = nullptr;  // 0x00RRGGBB
  int pitch = 0;               // bytes a row
  int width = 0;
  int height = 0;
};

/// A picture's stored pixels (rows top first) and the part of them drawn.
struct Source {
  const uint8_t* rgba = nullptr;  // null: solid colour
  int pitch = 0;                  // bytes a row
  int x = 0, y = 0, width = 0, height = 0;
};

struct Clip {
  int x = 0, y = 0, width = 0, height = 0;
};

enum class Blend : uint8_t { Alpha, Additive, Opaque };

/// Draws `source` so that its top-left corner lands on `origin` (output
/// pixels), its rows run along `alongRows` and its columns along
/// `alongColumns` (each the full length of the picture), modulated by `color`.
void fillParallelogram(const Target& target, const Source& source, Vec2 origin, Vec2 alongRows,
                       Vec2 alongColumns, Color4B color, Blend blend, const Clip& clip);

/// Draws one triangle with corners `points` (output pixels) showing the
/// picture at `texels` (source pixels, relative to the source's x and y,
/// interpolated affinely), modulated by one `color`. Covers the pixels whose
/// centres lie inside, so triangles sharing an edge neither overlap nor gap.
void fillTriangle(const Target& target, const Source& source, const Vec2 points[3], const Vec2 texels[3],
                  Color4B color, Blend blend, const Clip& clip);

}  // namespace qw::raster
