#include "engine/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace qw::raster {

namespace {

constexpr double kNudge = 1.0 / 512.0;

// The pixels x of one row for which `start + step * x` lies in [0, limit).
void spanOf(double start, double step, double limit, long& lo, long& hi) {
  if (std::fabs(step) < 1e-12) {
    if (start < 0.0 || start >= limit) hi = lo;
    return;
  }
  double first = (0.0 - start) / step;
  double last = (limit - start) / step;
  long from = 0;
  long to = 0;
  if (step > 0.0) {
    from = static_cast<long>(std::ceil(first));
    to = static_cast<long>(std::ceil(last));
  } else {
    from = static_cast<long>(std::floor(last)) + 1;
    to = static_cast<long>(std::floor(first)) + 1;
  }
  lo = std::max(lo, from);
  hi = std::min(hi, to);
}

// One source pixel over one frame pixel, rounding as SDL's software blitter
// does so that sheared pieces match the turned copies beside them.
inline uint32_t compose(uint32_t dst, unsigned sr, unsigned sg, unsigned sb, unsigned sa, Blend blend) {
  if (blend == Blend::Opaque) return (sr << 16) | (sg << 8) | sb;
  if (sa < 255) {
    sr = sr * sa / 255;
    sg = sg * sa / 255;
    sb = sb * sa / 255;
  }
  unsigned dr = (dst >> 16) & 0xff;
  unsigned dg = (dst >> 8) & 0xff;
  unsigned db = dst & 0xff;
  if (blend == Blend::Additive) {
    dr = std::min(255u, sr + dr);
    dg = std::min(255u, sg + dg);
    db = std::min(255u, sb + db);
  } else {
    dr = sr + (255 - sa) * dr / 255;
    dg = sg + (255 - sa) * dg / 255;
    db = sb + (255 - sa) * db / 255;
  }
  return (dr << 16) | (dg << 8) | db;
}

// Blends one texel (or the solid colour when `texel` is null) modulated by
// the colour, as the parallelogram fill does.
inline void put(uint32_t& out, const uint8_t* texel, unsigned mr, unsigned mg, unsigned mb, unsigned ma,
                bool plainColour, Blend blend) {
  if (!texel) {
    out = compose(out, mr, mg, mb, ma, blend);
    return;
  }
  unsigned sa = texel[3];
  if (sa == 255 && ma == 255 && plainColour && blend != Blend::Additive) {
    out = (static_cast<uint32_t>(texel[0]) << 16) | (static_cast<uint32_t>(texel[1]) << 8) | texel[2];
    return;
  }
  if (ma != 255) sa = sa * ma / 255;
  if (sa == 0 && blend != Blend::Opaque) return;
  unsigned sr = texel[0], sg = texel[1], sb = texel[2];
  if (!plainColour) {
    sr = sr * mr / 255;
    sg = sg * mg / 255;
    sb = sb * mb / 255;
  }
  out = compose(out, sr, sg, sb, sa, blend);
}

// The pixel rectangle [x0, x1) x [y0, y1) a shape with corners `points`
// may touch, cut to the target and the clip; empty when x0 >= x1 or y0 >= y1.
struct PixelBounds {
  int x0, x1, y0, y1;
};

PixelBounds pixelBounds(const Vec2* points, int count, const Target& target, const Clip& clip) {
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  const int clipX0 = std::max(0, clip.x), clipY0 = std::max(0, clip.y);
  const int clipX1 = std::min(target.width, clip.x + clip.width);
  const int clipY1 = std::min(target.height, clip.y + clip.height);
  const auto clampTo = [](float value, int low, int high) {
    return static_cast<int>(std::clamp(value, static_cast<float>(low), static_cast<float>(high)));
  };
  return {clampTo(std::floor(minX), clipX0, clipX1), clampTo(std::ceil(maxX) + 1.0f, clipX0, clipX1),
          clampTo(std::floor(minY), clipY0, clipY1), clampTo(std::ceil(maxY) + 1.0f, clipY0, clipY1)};
}

}  // namespace

void fillTriangle(const Target& target, const Source& source, const Vec2 points[3], const Vec2 texels[3],
                  Color4B color, Blend blend, const Clip& clip) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  if (blend != Blend::Opaque && color.a == 0) return;
  const bool textured = source.rgba != nullptr;
  if (textured && (source.width <= 0 || source.height <= 0)) return;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(texels[i].x) ||
        !std::isfinite(texels[i].y))
      return;
  const double e1x = points[1].x - points[0].x, e1y = points[1].y - points[0].y;
  const double e2x = points[2].x - points[0].x, e2y = points[2].y - points[0].y;
  const double det = e1x * e2y - e1y * e2x;
  if (std::fabs(det) < 1e-9) return;
  const double orientation = det > 0 ? 1.0 : -1.0;

  // Output pixel to texel: the affine map that takes the corners to their texels.
  const double du1 = texels[1].x - texels[0].x, du2 = texels[2].x - texels[0].x;
  const double dv1 = texels[1].y - texels[0].y, dv2 = texels[2].y - texels[0].y;
  const double dudx = (e2y * du1 - e1y * du2) / det, dudy = (e1x * du2 - e2x * du1) / det;
  const double dvdx = (e2y * dv1 - e1y * dv2) / det, dvdy = (e1x * dv2 - e2x * dv1) / det;

  const auto [x0, x1, y0, y1] = pixelBounds(points, 3, target, clip);
  if (x0 >= x1 || y0 >= y1) return;

  const unsigned mr = color.r, mg = color.g, mb = color.b, ma = color.a;
  const bool plainColour = mr == 255 && mg == 255 && mb == 255;
  auto* frame = reinterpret_cast<uint8_t*>(target.pixels);
  const uint8_t* base = textured ? source.rgba +
                                       static_cast<size_t>(source.y) * static_cast<size_t>(source.pitch) +
                                       static_cast<size_t>(source.x) * 4
                                 : nullptr;
  // Inside every edge i -> j: orientation * cross(pj - pi, c - pi) >= 0 for
  // the pixel's nudged centre c. Along a row that is a * cx + b >= 0, so the
  // edge bounds x at -b / a, which moves linearly from row to row.
  struct EdgeBound {
    bool lower;  // bounds x from below (else from above); none when flat
    bool flat;
    double start, step;  // the bound (as a pixel x) at row 0 and per row
    double flatStart, flatStep;
  };
  EdgeBound edges[3];
  for (int i = 0; i < 3; ++i) {
    const Vec2& from = points[i];
    const Vec2& to = points[(i + 1) % 3];
    const double a = -orientation * (to.y - from.y);
    const double bAtZero =
        orientation * ((to.x - from.x) * (0.5 - kNudge - from.y) + (to.y - from.y) * from.x);
    const double bStep = orientation * (to.x - from.x);
    EdgeBound& e = edges[i];
    e.flat = std::fabs(a) < 1e-12;
    e.lower = a > 0;
    e.flatStart = bAtZero;
    e.flatStep = bStep;
    if (!e.flat) {
      e.start = -bAtZero / a - 0.5 + kNudge;
      e.step = -bStep / a;
    }
  }
  for (int y = y0; y < y1; ++y) {
    const double cy = y + 0.5 - kNudge;
    long lo = x0, hi = x1;
    for (const EdgeBound& e : edges) {
      if (e.flat) {
        if (e.flatStart + e.flatStep * y < 0) hi = lo;
        continue;
      }
      const double bound = e.start + e.step * y;
      if (e.lower)
        lo = std::max(lo, static_cast<long>(std::ceil(bound)));
      else
        hi = std::min(hi, static_cast<long>(std::floor(bound)) + 1);
    }
    if (lo >= hi) continue;
    auto* out =
        reinterpret_cast<uint32_t*>(frame + static_cast<size_t>(y) * static_cast<size_t>(target.pitch));
    if (!textured) {
      for (long x = lo; x < hi; ++x) out[x] = compose(out[x], mr, mg, mb, ma, blend);
      continue;
    }
    const double cx = static_cast<double>(lo) + 0.5 - kNudge - points[0].x;
    const double u = texels[0].x + dudx * cx + dudy * (cy - points[0].y);
    const double v = texels[0].y + dvdx * cx + dvdy * (cy - points[0].y);
    const auto fixed = [](double value) { return static_cast<int64_t>(std::floor(value * 65536.0)); };
    int64_t uFixed = fixed(u), vFixed = fixed(v);
    const int64_t uStep = fixed(dudx), vStep = fixed(dvdx);
    for (long x = lo; x < hi; ++x, uFixed += uStep, vFixed += vStep) {
      const auto tu = static_cast<int>(std::clamp<int64_t>(uFixed >> 16, 0, source.width - 1));
      const auto tv = static_cast<int>(std::clamp<int64_t>(vFixed >> 16, 0, source.height - 1));
      put(out[x],
          base + static_cast<size_t>(tv) * static_cast<size_t>(source.pitch) + static_cast<size_t>(tu) * 4,
          mr, mg, mb, ma, plainColour, blend);
    }
  }
}

void fillParallelogram(const Target& target, const Source& source, Vec2 origin, Vec2 alongRows,
                       Vec2 alongColumns, Color4B color, Blend blend, const Clip& clip) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  const bool textured = source.rgba != nullptr;
  const int columns = textured ? source.width : 1;
  const int rows = textured ? source.height : 1;
  if (columns <= 0 || rows <= 0) return;
  const Vec2 corners[4] = {origin, origin + alongRows, origin + alongColumns,
                           origin + alongRows + alongColumns};
  for (const Vec2& p : corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  }
  const double ax = alongRows.x, ay = alongRows.y, bx = alongColumns.x, by = alongColumns.y;
  const double det = ax * by - ay * bx;
  if (std::fabs(det) < 1e-9) return;
  if (blend != Blend::Opaque && color.a == 0) return;

  // Output pixel to source pixel: u across a row (0..columns), v down (0..rows).
  const double dudx = columns * by / det;
  const double dudy = -columns * bx / det;
  const double dvdx = -rows * ay / det;
  const double dvdy = rows * ax / det;

  const auto [x0, x1, y0, y1] = pixelBounds(corners, 4, target, clip);
  if (x0 >= x1 || y0 >= y1) return;

  const unsigned mr = color.r, mg = color.g, mb = color.b, ma = color.a;
  const bool plainColour = mr == 255 && mg == 255 && mb == 255;
  auto* frame = reinterpret_cast<uint8_t*>(target.pixels);

  for (int y = y0; y < y1; ++y) {
    // Sampled at pixel centres, nudged up-left by a hair: an edge or texel
    // seam through a centre then falls as the rounded copies place it.
    const double cx = 0.5 - kNudge - origin.x;
    const double cy = y + 0.5 - kNudge - origin.y;
    const double uRow = dudx * cx + dudy * cy;
    const double vRow = dvdx * cx + dvdy * cy;
    long lo = x0;
    long hi = x1;
    spanOf(uRow, dudx, columns, lo, hi);
    spanOf(vRow, dvdx, rows, lo, hi);
    if (lo >= hi) continue;
    auto* out =
        reinterpret_cast<uint32_t*>(frame + static_cast<size_t>(y) * static_cast<size_t>(target.pitch));
    if (!textured) {
      for (long x = lo; x < hi; ++x) out[x] = compose(out[x], mr, mg, mb, ma, blend);
      continue;
    }
    // Walk the row in 16.16 fixed point; the clamp only catches rounding at the ends.
    const auto fixed = [](double value) { return static_cast<int64_t>(std::floor(value * 65536.0)); };
    int64_t uFixed = fixed(uRow + dudx * static_cast<double>(lo));
    int64_t vFixed = fixed(vRow + dvdx * static_cast<double>(lo));
    const int64_t uStep = fixed(dudx);
    const int64_t vStep = fixed(dvdx);
    const uint8_t* base = source.rgba + static_cast<size_t>(source.y) * static_cast<size_t>(source.pitch) +
                          static_cast<size_t>(source.x) * 4;
    for (long x = lo; x < hi; ++x, uFixed += uStep, vFixed += vStep) {
      const auto u = static_cast<int>(std::clamp<int64_t>(uFixed >> 16, 0, columns - 1));
      const auto v = static_cast<int>(std::clamp<int64_t>(vFixed >> 16, 0, rows - 1));
      const uint8_t* texel =
          base + static_cast<size_t>(v) * static_cast<size_t>(source.pitch) + static_cast<size_t>(u) * 4;
      put(out[x], texel, mr, mg, mb, ma, plainColour, blend);
    }
  }
}

}  // namespace qw::raster
