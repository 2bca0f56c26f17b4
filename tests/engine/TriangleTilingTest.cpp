// Repeat wrapping by cutting triangles: pieces cover the triangle exactly and
// every piece's texture coordinates lie inside one repetition.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/TriangleTiling.h"

namespace qw {
namespace {

// Taking the absolute value makes winding irrelevant: a piece wound the other way still adds to
// the total. Corners (0,0), (10,0), (0,10) give a cross product of 100 and so an area of 50.
float area(const Vertex& a, const Vertex& b, const Vertex& c) {
  return 0.5f * std::fabs((b.position - a.position).cross(c.position - a.position));
}

// Texture coordinates are an affine function of position on a triangle; a
// piece must keep that function, shifted by a whole number of repetitions.
Vec2 expectedTexCoord(const Vertex* tri, Vec2 p) {
  Vec2 e1 = tri[1].position - tri[0].position;
  Vec2 e2 = tri[2].position - tri[0].position;
  // This is twice the signed area, and both weights are divided by it, so every case needs a
  // triangle whose corners are not in one line.
  float det = e1.cross(e2);
  Vec2 d = p - tri[0].position;
  // s and t solve p = tri[0] + s * e1 + t * e2; crossing with one edge cancels that edge's term
  // and leaves the other weight.
  float s = d.cross(e2) / det;
  float t = e1.cross(d) / det;
  return tri[0].texCoord + (tri[1].texCoord - tri[0].texCoord) * s + (tri[2].texCoord - tri[0].texCoord) * t;
}

struct TilingCase {
  const char* name;
  Vertex triangle[3];
  // A lower bound, because how a cut polygon is split into triangles is left to tileTriangles.
  size_t minPieces;
};

class TriangleTiling : public ::testing::TestWithParam<TilingCase> {};

TEST_P(TriangleTiling, PiecesCoverTheTriangleAndStayInOneRepetition) {
  const TilingCase& c = GetParam();
  std::vector<Vertex> out;
  tileTriangles(c.triangle, 3, out);
  // Stops the test here, since the loop below reads three vertices at a time and would run past
  // the end.
  ASSERT_EQ(out.size() % 3, 0u);
  EXPECT_GE(out.size() / 3, c.minPieces);
  float total = 0.0f;
  for (size_t i = 0; i < out.size(); i += 3) {
    total += area(out[i], out[i + 1], out[i + 2]);
    // The centroid lies inside the piece, so it names one repetition clearly. A corner may lie on
    // a cut, where floor could pick either neighbour.
    Vec2 centroid = (out[i].position + out[i + 1].position + out[i + 2].position) / 3.0f;
    Vec2 unwrapped = expectedTexCoord(c.triangle, centroid);
    // floor rounds towards minus infinity, so -0.5 belongs to cell -1 and wraps to 0.5.
    Vec2 cell{std::floor(unwrapped.x), std::floor(unwrapped.y)};
    for (int k = 0; k < 3; ++k) {
      const Vertex& v = out[i + k];
      EXPECT_GE(v.texCoord.x, 0.0f);
      // The upper bound is inclusive: a piece's far edge must read 1, not jump back to 0.
      EXPECT_LE(v.texCoord.x, 1.0f);
      EXPECT_GE(v.texCoord.y, 0.0f);
      EXPECT_LE(v.texCoord.y, 1.0f);
      Vec2 want = expectedTexCoord(c.triangle, v.position) - cell;
      EXPECT_NEAR(v.texCoord.x, want.x, 1e-3f);
      EXPECT_NEAR(v.texCoord.y, want.y, 1e-3f);
    }
  }
  EXPECT_NEAR(total, area(c.triangle[0], c.triangle[1], c.triangle[2]), 1e-2f);
}

constexpr Color4B kWhite{255, 255, 255, 255};

// ThreeByThree spans the half square u + v <= 3, which enters 3 + 2 + 1 = 6 repetitions, so at
// least 6 pieces are needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleTiling,
    ::testing::Values(
        TilingCase{"InsideOneRepetition",
                   {{{0, 0}, {0.1f, 0.1f}, kWhite},
                    {{10, 0}, {0.9f, 0.1f}, kWhite},
                    {{0, 10}, {0.1f, 0.9f}, kWhite}},
                   1},
        TilingCase{"ShiftedRepetition",
                   {{{0, 0}, {2.1f, 3.1f}, kWhite},
                    {{10, 0}, {2.9f, 3.1f}, kWhite},
                    {{0, 10}, {2.1f, 3.9f}, kWhite}},
                   1},
        TilingCase{"ThreeByThree",
                   {{{0, 0}, {0, 0}, kWhite}, {{30, 0}, {3, 0}, kWhite}, {{0, 30}, {0, 3}, kWhite}},
                   6},
        TilingCase{"NegativeCoordinates",
                   {{{0, 0}, {-1.5f, -0.5f}, kWhite},
                    {{20, 0}, {1.5f, -0.5f}, kWhite},
                    {{0, 20}, {-1.5f, 1.5f}, kWhite}},
                   4},
        TilingCase{
            "RotatedMapping",
            {{{0, 0}, {0, 0}, kWhite}, {{10, 10}, {2.5f, -1.0f}, kWhite}, {{-10, 10}, {1.0f, 2.5f}, kWhite}},
            4}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Cutting a million repetitions along each axis would produce an unmanageable number of pieces, so
// the triangle is expected back whole, with u still no greater than 1.
TEST(TriangleTilingLimits, HugeRepeatCountsStayOnePiece) {
  Vertex tri[3] = {{{0, 0}, {0, 0}, kWhite}, {{10, 0}, {1e6f, 0}, kWhite}, {{0, 10}, {0, 1e6f}, kWhite}};
  std::vector<Vertex> out;
  tileTriangles(tri, 3, out);
  ASSERT_EQ(out.size(), 3u);
  for (const Vertex& v : out) EXPECT_LE(v.texCoord.x, 1.0f);
}

TEST(TriangleTilingLimits, ColoursAreInterpolatedAtTheCuts) {
  // u reaches 2 at x = 20, so a cut falls at x = 10, where red must be 100. The tolerance of 1
  // leaves room for a rounded channel.
  Vertex tri[3] = {{{0, 0}, {0, 0}, {0, 0, 0, 255}},
                   {{20, 0}, {2, 0}, {200, 0, 0, 255}},
                   {{0, 20}, {0, 2}, {0, 0, 0, 255}}};
  std::vector<Vertex> out;
  tileTriangles(tri, 3, out);
  for (const Vertex& v : out) {
    // Red grows with x from 0 at x = 0 to 200 at x = 20.
    EXPECT_NEAR(v.color.r, v.position.x * 10.0f, 1.0f);
  }
}

}  // namespace
}  // namespace qw
