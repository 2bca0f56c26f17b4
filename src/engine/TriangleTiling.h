#pragma once
// Repeat wrapping for renderers that clamp texture coordinates.
//
// A triangle whose texture coordinates span several repetitions of the
// texture is cut along the integer lines u = k and v = k (Sutherland–Hodgman
// against each unit cell it touches); every piece is then shifted back into
// 0..1. Positions and colours are interpolated with the same weights, so the
// pieces cover exactly the original triangle. The texture mapping is affine
// over a triangle, which makes the cut exact.
//
// Cost: one piece (a fan of up to five triangles) per cell the triangle
// touches. A triangle touching more than `maxCells` cells is left as one piece
// with clamped coordinates instead, so a broken file cannot make a frame cost
// millions of triangles.

#include <cstddef>
#include <vector>

#include "engine/Renderer.h"

namespace qw {

inline constexpr size_t kMaxTileCellsPerTriangle = 4096;

/// Appends to `out` the tiled triangles of `in` (`count` vertices, three per triangle).
void tileTriangles(const Vertex* in, size_t count, std::vector<Vertex>& out,
                   size_t maxCells = kMaxTileCellsPerTriangle);

}  // namespace qw
