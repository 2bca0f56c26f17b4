/*
 * Turns a triangle list with repeating texture coordinates into one whose coordinates all lie in
 * 0..1. For each triangle, tileTriangles finds the unit cells its coordinate bounds span and takes
 * one of two paths: a triangle in a single cell, or in too many, goes out whole, and the others
 * are clipped against every cell of that range. Clipping passes the polygon back and forth between
 * two buffers, one cell side at a time, and lerp makes the new corners. What is left is shifted
 * into 0..1 and appended as a fan.
 */
#include "engine/TriangleTiling.h"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {

// Mixes position, texture coordinate and colour by the same t. Colour channels are rounded, not
// cut off: 10 to 20 at t = 0.25 is 12.5 and gives 13.
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
  auto mix = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(
        std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return {a.position + (b.position - a.position) * t, a.texCoord + (b.texCoord - a.texCoord) * t,
          Color4B{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                  mix(a.color.a, b.color.a)}};
}

// Keeps the part of `poly` where sign * (coord(axis) - bound) >= 0.
void clip(const std::vector<Vertex>& poly, std::vector<Vertex>& out, int axis, float bound, float sign) {
  // `out` is emptied before `poly` is read, so the two must be different vectors.
  out.clear();
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vertex& a = poly[i];
    const Vertex& b = poly[(i + 1) % n];
    float da = sign * ((axis == 0 ? a.texCoord.x : a.texCoord.y) - bound);
    float db = sign * ((axis == 0 ? b.texCoord.x : b.texCoord.y) - bound);
    if (da >= 0.0f) out.push_back(a);
    // The ends lie on different sides, so da - db is not zero and t stays in 0..1. An edge from u
    // = 0.5 to 2.5 cut at bound 1 with sign -1 has da = 0.5, db = -1.5, t = 0.25, hence u = 1.
    if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(lerp(a, b, da / (da - db)));
  }
}

Vec2 clamp01(Vec2 uv) { return {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)}; }

}  // namespace

// Vertices left over after the last full triple are ignored. Both buffers are kept across
// triangles to reuse their memory.
void tileTriangles(const Vertex* in, size_t count, std::vector<Vertex>& out, size_t maxCells) {
  std::vector<Vertex> poly;
  std::vector<Vertex> scratch;
  for (size_t t = 0; t + 2 < count; t += 3) {
    const Vertex* tri = in + t;
    float uMin = std::min({tri[0].texCoord.x, tri[1].texCoord.x, tri[2].texCoord.x});
    float uMax = std::max({tri[0].texCoord.x, tri[1].texCoord.x, tri[2].texCoord.x});
    float vMin = std::min({tri[0].texCoord.y, tri[1].texCoord.y, tri[2].texCoord.y});
    float vMax = std::max({tri[0].texCoord.y, tri[1].texCoord.y, tri[2].texCoord.y});
    if (!std::isfinite(uMin) || !std::isfinite(uMax) || !std::isfinite(vMin) || !std::isfinite(vMax))
      continue;
    // Cells [i, i+1) x [j, j+1); a maximum exactly on a line needs no cell beyond it.
    double i0 = std::floor(uMin);
    double j0 = std::floor(vMin);
    // u from 0.25 to 2 gives cells 0 and 1. With uMin = uMax = 3, ceil - 1 would be 2, below i0,
    // so the max keeps cell 3.
    double i1 = std::max(i0, std::ceil(uMax) - 1.0);
    double j1 = std::max(j0, std::ceil(vMax) - 1.0);
    double cells = (i1 - i0 + 1.0) * (j1 - j0 + 1.0);
    if (cells == 1.0 || cells > static_cast<double>(maxCells)) {
      // In a single cell the shift alone is enough: u 2.25..2.75 becomes 0.25..0.75. Above the
      // cell limit there is no shift, only the clamp.
      Vec2 shift{static_cast<float>(i0), static_cast<float>(j0)};
      if (cells != 1.0) shift = {};
      for (int k = 0; k < 3; ++k) {
        Vertex v = tri[k];
        v.texCoord = clamp01(v.texCoord - shift);
        out.push_back(v);
      }
      continue;
    }
    for (double i = i0; i <= i1; i += 1.0) {
      for (double j = j0; j <= j1; j += 1.0) {
        poly.assign(tri, tri + 3);
        auto fi = static_cast<float>(i);
        auto fj = static_cast<float>(j);
        // Sign 1 keeps what lies above the lower side, sign -1 what lies below the upper one.
        // After four passes the result is back in `poly`.
        clip(poly, scratch, 0, fi, 1.0f);
        clip(scratch, poly, 0, fi + 1.0f, -1.0f);
        clip(poly, scratch, 1, fj, 1.0f);
        clip(scratch, poly, 1, fj + 1.0f, -1.0f);
        if (poly.size() < 3) continue;
        float area = 0.0f;  // twice the piece's area in texture space
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
          area += (poly[k].texCoord - poly[0].texCoord).cross(poly[k + 1].texCoord - poly[0].texCoord);
        }
        if (std::fabs(area) < 1e-9f) continue;  // touches the cell along an edge only
        // Shifted only after the clipping, whose bounds are in the unshifted coordinates.
        for (Vertex& v : poly) v.texCoord = clamp01(v.texCoord - Vec2{fi, fj});
        // A triangle cut by straight lines stays convex, so a fan from its first corner covers it:
        // n corners give n - 2 triangles.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
          // Cuts through a corner repeat it; such slivers cover nothing.
          if (std::fabs(
                  (poly[k].texCoord - poly[0].texCoord).cross(poly[k + 1].texCoord - poly[0].texCoord)) <
              1e-9f) {
            continue;
          }
          out.push_back(poly[0]);
          out.push_back(poly[k]);
          out.push_back(poly[k + 1]);
        }
      }
    }
  }
}

}  // namespace qw
