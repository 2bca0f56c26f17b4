/*
 * Does the arithmetic on positions, areas and transforms, mostly inline and constexpr, with no
 * state beyond the values themselves. Points combine with scalars and each other into new values;
 * a rectangle is a corner and an extent and derives its edges on demand; a transform maps points
 * and composes with other transforms. Comparison with == is exact throughout, so computed floats
 * that differ by a rounding error are unequal.
 */
#pragma once
// Plain value types shared by the whole engine: points, sizes, rectangles,
// colours and 2D affine transforms. Coordinates grow up and to the right.

#include <cmath>
#include <cstdint>

namespace qw {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float px, float py) : x(px), y(py) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  [[nodiscard]] float length() const { return std::hypot(x, y); }
  [[nodiscard]] float lengthSquared() const { return x * x + y * y; }
  [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
  [[nodiscard]] constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Positive when `o` points counter-clockwise from this vector, given that y grows up: (1,0)
  // cross (0,1) is 1.
  [[nodiscard]] constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
  [[nodiscard]] Vec2 normalized() const {
    float len = length();
    return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
  }
  [[nodiscard]] constexpr bool isZero() const { return x == 0.0f && y == 0.0f; }
  // Tests each axis on its own: with a tolerance of 1, (0,0) and (1,1) match although they are
  // about 1.41 apart.
  [[nodiscard]] bool fuzzyEquals(Vec2 o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Size {
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size&) const = default;
};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr bool operator==(const Rect&) const = default;

  [[nodiscard]] constexpr float getMinX() const { return origin.x; }
  [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
  [[nodiscard]] constexpr float getMinY() const { return origin.y; }
  [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }
  // All four edges belong to the rectangle. A negative width or height puts max below min, so no
  // point is inside.
  [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Touching counts as meeting: a rectangle spanning x 0 to 10 and one starting at x 10 intersect
  // when their y ranges meet too, since 10 < 10 is false.
  [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  [[nodiscard]] Rect unionWithRect(const Rect& r) const;
};

struct Color3B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  constexpr bool operator==(const Color3B&) const = default;

  static const Color3B WHITE;
  static const Color3B BLACK;
};

struct Color4B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  constexpr bool operator==(const Color4F&) const = default;
};

// Defined outside the struct because Color3B is still incomplete inside its own body; inline lets
// every file that includes the header share one definition.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

/// 2D affine transform:
///   | a c tx |
///   | b d ty |
///   | 0 0 1  |
/// apply(p) = (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
  // translation() and operator* fill these by position as {a, b, c, d, tx, ty}; reordering the
  // fields would silently scramble their results.
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  float tx = 0.0f, ty = 0.0f;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

  [[nodiscard]] constexpr Vec2 apply(Vec2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  // Leaves out tx and ty: a direction or an offset does not change when the origin moves.
  [[nodiscard]] constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  /// this ∘ other: apply other first, then this.
  [[nodiscard]] constexpr AffineTransform operator*(const AffineTransform& o) const {
    // Order matters: a translation by (10,0) times a scale by 2 sends (1,0) to (12,0), while the
    // reverse product sends it to (22,0).
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  [[nodiscard]] AffineTransform inverse() const;
  [[nodiscard]] Rect applyToRect(const Rect& r) const;
  [[nodiscard]] bool isIdentity() const { return *this == AffineTransform{}; }
  constexpr bool operator==(const AffineTransform&) const = default;
};

// The factor is pi / 180, so 180 degrees give about 3.14159.
constexpr float degreesToRadians(float degrees) { return degrees * 0.01745329251994329577f; }
constexpr float radiansToDegrees(float radians) { return radians * 57.29577951308232f; }

}  // namespace qw
