// Ropes (the held length, the catenary, cutting, fading) and water (the
// surface against the wave formula, splashes), on the headless director.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/Touch.h"
#include "levelkit/LHRopeJointNode.h"
#include "levelkit/LHWater.h"
#include "levelkit/LHWave.h"
#include "levelkit/PhysicsLevelSupport.h"

namespace {

using namespace levelkit::test;

// Collects each rope handed to the cut hook, in call order, so a test can tell one notification
// from two. The pointers are not owned, so they may be read only while the rope itself is still
// alive.
class CutRecordingScene : public LHScene {
 public:
  static CutRecordingScene* create(const std::string& file) {
    return createSceneOfType<CutRecordingScene>(file);
  }
  void didCutRopeJoint(LHRopeJointNode* rope) override { cuts.push_back(rope); }
  std::vector<LHRopeJointNode*> cuts;
};

class LHRopes : public PhysicsLevelTest {
 protected:
  // The two sprite ids must match the ones that hang() gives its bodies, or the rope has nothing
  // to join. Entries in extra replace a default of the same key, because insert_or_assign
  // overwrites where a plain insert would keep the old value.
  static qw::ValueMap rope(qw::ValueMap extra = {}) {
    qw::ValueMap keys{{"spriteAUUID", "UA"}, {"spriteBUUID", "UB"},
                      {"length", 150.0},     {"segments", 20},
                      {"thickness", 4.0},    {"canBeCut", true},
                      {"shouldDraw", true},  {"colorOverlay", "{{0.5, 0.3}, {0.1, 1}}"},
                      {"alpha", 255.0},      {"uvRepetitions", "{1, 4}"}};
    for (auto& [key, value] : extra) keys.insert_or_assign(key, value);
    return node("LHRopeJoint", "rope", keys);
  }
  // The weight starts about 70.7 from the anchor (50 across, 50 down), well inside the rope's 150.
  // It therefore falls freely at first and pulls the rope taut later.
  qw::RefPtr<CutRecordingScene> hang(qw::ValueMap ropeKeys = {}) {
    qw::ValueMap anchor = bodyNode("anchor", 200, 500, 10, 10, bodyOf(0, 0));
    anchor.insert_or_assign("uuid", "UA");
    qw::ValueMap weight = bodyNode("weight", 250, 450, 20, 20, bodyOf(1, 2));
    weight.insert_or_assign("uuid", "UB");
    return play<CutRecordingScene>({anchor, weight, rope(std::move(ropeKeys))});
  }
  // Answers null when the scene holds no rope. The tests use the result directly, so they rely on
  // the level having loaded its rope.
  static LHRopeJointNode* ropeOf(LHScene& scene) {
    auto ropes = scene.getChildrenOfType<LHRopeJointNode>();
    return ropes.empty() ? nullptr : ropes[0].get();
  }
  // Sends only a begin and an end, with no move between them. The end touch carries the start
  // point as its earlier positions, so the whole line from one to the other is the swipe.
  static void swipe(LHScene& scene, qw::Vec2 from, qw::Vec2 to) {
    qw::Touch start{1, from, from, from};
    qw::Touch end{1, to, from, from};
    scene.onTouchesBegan({&start});
    scene.onTouchesEnded({&end});
  }
  // Adds up the straight pieces between neighbouring points. Fewer than two points give 0, since
  // the loop starts at index 1.
  static float pathLength(const std::vector<qw::Vec2>& points) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += points[i].distance(points[i - 1]);
    return total;
  }
};

TEST_F(LHRopes, TheRopeHoldsItsWeightAtItsLength) {
  auto scene = hang();
  ASSERT_TRUE(ropeOf(*scene)->getJoint());
  const qw::Node* weight = find(*scene, "weight");
  float farthest = 0;
  // The distance is sampled after every frame because the overshoot is brief; a single reading at
  // the end would miss it. The lower bound below also proves that the weight reached the end of
  // the rope.
  for (int i = 0; i < 180; ++i) {
    frames(1);
    farthest = std::max(farthest, weight->getPosition().distance({200, 500}));
  }
  // Chipmunk lets a joint give a little when the falling weight snaps it taut.
  EXPECT_LT(farthest, 156.0f);
  EXPECT_GT(farthest, 148.0f);
  // After 180 frames the swing and the snap have mostly died down, so the upper limit is tighter
  // here than for the peak: 151.5 instead of 156.
  const float hanging = weight->getPosition().distance({200, 500});
  EXPECT_GT(hanging, 148.0f);
  EXPECT_LT(hanging, 151.5f);
  EXPECT_GT(ropeOf(*scene)->getDrawNode()->getTriangleCount(), 10u);
  // The overlay fractions become bytes by rounding: 0.5 gives 127.5 and so 128, 0.3 gives 76.5 and
  // so 77, 0.1 gives 25.5 and so 26.
  EXPECT_EQ(ropeOf(*scene)->getDrawNode()->getVertices()[0].color, (qw::Color4B{128, 77, 26, 255}));
}

TEST_F(LHRopes, TheCurveIsACatenaryOfTheRopesLength) {
  auto scene = hang();
  const LHRopeJointNode& r = *ropeOf(*scene);
  // Starts as true so that the false expected after the first call shows the method writes the
  // flag in both cases.
  bool flipped = true;
  {
    qw::Vec2 a{0, 0}, b{100, 0};
    const std::vector<qw::Vec2> taut = r.ropePointsFromPointA(a, b, 100, 10, flipped);
    EXPECT_FALSE(flipped);
    for (const qw::Vec2& p : taut) EXPECT_LE(std::fabs(p.y), 2.0f);  // 100.01 long: nearly straight
    EXPECT_EQ(taut.front(), qw::Vec2(0, 0));
    EXPECT_EQ(taut.back(), qw::Vec2(100, 0));
  }
  {
    qw::Vec2 a{0, 0}, b{100, 0};
    const std::vector<qw::Vec2> slack = r.ropePointsFromPointA(a, b, 200, 10, flipped);
    // Ten segments have eleven points, so index 5 is the middle one. With both ends level the
    // curve must mirror around it and be lowest there.
    ASSERT_EQ(slack.size(), 11u);
    for (std::size_t i = 0; i < slack.size(); ++i) {
      EXPECT_NEAR(slack[i].y, slack[slack.size() - 1 - i].y, 1e-2f) << i;
      EXPECT_GE(slack[i].y, slack[5].y);
    }
    // Two straight halves of 100 over a half span of 50 would reach down to 86.6, and a curve of
    // the same length hangs less deep. The limit of 60 leaves room for that.
    EXPECT_LT(slack[5].y, -60.0f);
  }
  {
    // Finely sampled, the curve is as long as the rope, also between ends at
    // different heights and given right to left.
    qw::Vec2 a{150, 40}, b{0, 0};
    // The end points are passed by reference and come back swapped when they were given right to
    // left, which is why a is (0, 0) afterwards.
    const std::vector<qw::Vec2> curve = r.ropePointsFromPointA(a, b, 250, 400, flipped);
    EXPECT_TRUE(flipped);
    EXPECT_EQ(a, qw::Vec2(0, 0));
    // Straight pieces cut the corners of a curve, so their sum falls slightly short of it. With
    // 400 of them the allowed gap is 0.75.
    EXPECT_NEAR(pathLength(curve), 250.0f, 250.0f * 0.003f);
  }
}

TEST_F(LHRopes, GravityDirectionAngles) {
  auto scene = hang();
  const LHRopeJointNode& r = *ropeOf(*scene);
  const std::vector<std::pair<qw::Vec2, int>> cases{
      {{0, -980}, 0}, {{-980, 0}, 90}, {{0, 980}, 180}, {{980, 0}, 270}};
  // Angles run clockwise from straight down: left is 90, up is 180, right is 270. No frame is
  // stepped between setting gravity and asking, so the rope has to read the scene's current value.
  for (const auto& [gravity, angle] : cases) {
    scene->setGlobalGravity(gravity);
    EXPECT_EQ(r.gravityDirectionAngle(), angle);
  }
}

TEST_F(LHRopes, ASwipeAcrossCutsItIntoTwoHangingHalvesOnce) {
  auto scene = hang();
  LHRopeJointNode* r = ropeOf(*scene);
  frames(1);
  // Counted before the cut, so the check further down sees just what the cut adds: one body for
  // each loose end.
  const std::size_t bodies = scene->getPhysicsWorld()->getBodies().size();

  swipe(*scene, {100, 300}, {120, 310});  // misses
  EXPECT_FALSE(r->isCut());
  EXPECT_TRUE(scene->cuts.empty());

  // A vertical line at x = 225, midway between the anchor at 200 and the weight at 250, long
  // enough to cross the rope however far it sags.
  swipe(*scene, {225, 600}, {225, 300});
  ASSERT_TRUE(r->isCut());
  ASSERT_EQ(scene->cuts, std::vector<LHRopeJointNode*>{r});
  // The joint between the two sprites is given up and each half gets its own, so the world ends
  // with two joints. Each one's maximum is the length of its half, and the halves add up to the
  // uncut 150.
  EXPECT_FALSE(r->getJoint());
  EXPECT_NEAR(r->getHalfALength() + r->getHalfBLength(), 150.0f, 1e-3f);
  EXPECT_GT(r->getHalfALength(), 25.0f);
  EXPECT_GT(r->getHalfBLength(), 25.0f);
  EXPECT_EQ(scene->getPhysicsWorld()->getBodies().size(), bodies + 2);
  EXPECT_EQ(scene->getPhysicsWorld()->getJoints().size(), 2u);
  EXPECT_NEAR(r->getHalfAJoint()->getMax(), r->getHalfALength(), 1e-3f);
  EXPECT_NEAR(r->getHalfBJoint()->getMax(), r->getHalfBLength(), 1e-3f);
  // The loose end sits in the rope node's own space, so the rope's x is taken off the world x of
  // the swipe.
  EXPECT_NEAR(r->getHalfANode()->getPositionX(), 225.0f - r->getPositionX(), 1e-2f);

  swipe(*scene, {225, 600}, {225, 300});
  EXPECT_EQ(scene->cuts.size(), 1u);

  // The weight now falls, held only by its short free half.
  frames(60);
  // An uncut rope would hold the weight within about 150 of the anchor, so a distance beyond 250
  // proves it is free. The anchor's half must still keep its loose end within its own length.
  EXPECT_GT(find(*scene, "weight")->getPosition().distance({200, 500}), 250.0f);
  EXPECT_LE(r->getHalfANode()->convertToWorldSpace({}).distance({200, 500}), r->getHalfALength() + 1.0f);
}

TEST_F(LHRopes, ARopeThatCannotBeCutIgnoresSwipes) {
  auto scene = hang({{"canBeCut", false}});
  swipe(*scene, {225, 600}, {225, 300});
  EXPECT_FALSE(ropeOf(*scene)->isCut());
  EXPECT_TRUE(scene->cuts.empty());
}

TEST_F(LHRopes, ACutRopeFadesAndGoes) {
  auto scene = hang({{"removeAfterCut", true}, {"fadeOutDelay", 0.002}});
  LHRopeJointNode* r = ropeOf(*scene);
  // Holds a reference across the removal. The scene lets go of the rope when the fade ends, and r
  // is still read after that.
  qw::RefPtr<LHRopeJointNode> kept(r);
  frames(1);
  swipe(*scene, {225, 600}, {225, 300});
  frames(1);  // the fade starts
  EXPECT_NEAR(r->getCurrentAlpha(), 1.0f, 0.5f);
  // Waits in real time for longer than the fade of 0.002, so that the next frames find it
  // finished.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  frames(2);
  EXPECT_FALSE(r->getParent());
  EXPECT_TRUE(scene->getPhysicsWorld()->getJoints().empty());
}

TEST_F(LHRopes, ARopeWithoutLengthIsRefused) {
  auto scene = hang({{"length", 0.0}});
  EXPECT_FALSE(ropeOf(*scene)->getJoint());
  EXPECT_TRUE(loggedContaining("rope rope needs a positive finite length"));
  // Nothing is expected after these two calls. They show that a rope without a joint gets through
  // a swipe and some frames without crashing.
  swipe(*scene, {225, 600}, {225, 300});
  frames(3);
}

class LHWaters : public PhysicsLevelTest {
 protected:
  static qw::ValueMap water(qw::ValueMap extra = {}) {
    qw::ValueMap keys{{"width", 100.0},
                      {"height", 40.0},
                      {"numLines", 4.0},
                      {"alpha", 128.0},
                      {"colorOverlay", "{{0, 0.4}, {1, 1}}"},
                      {"turbulence", false}};
    for (auto& [key, value] : extra) keys.insert_or_assign(key, value);
    return node("LHWaves", "water", placed(200, 300, keys));
  }
  // The surface corner of each column (every sixth vertex from the second)
  // in the water's space: y = H/2 − h.
  static std::vector<qw::Vec2> surface(const LHWater& w) {
    std::vector<qw::Vec2> top;
    const std::vector<qw::Vertex>& v = w.getDrawNode()->getVertices();
    // A column is two triangles, six vertices. The bound leaves out the closing triangle: with 4
    // columns there are 27 vertices, so i takes 1, 7, 13 and 19, and index 20 then gives the right
    // edge. The mesh must already be drawn, because size() - 7 would wrap around on an empty one.
    for (std::size_t i = 1; i + 5 < v.size(); i += 6) top.push_back(v[i].position);
    top.push_back(v[v.size() - 7].position);  // the last column's right surface corner
    return top;
  }
};

TEST_F(LHWaters, StillWaterIsAFlatRectangleSampledAtEachColumn) {
  auto scene = play({water()});
  frames(1);
  const LHWater& w = *find<LHWater>(*scene, "water");
  EXPECT_EQ(w.getDrawNode()->getTriangleCount(), 9u);  // 2 per column and the closing one
  const std::vector<qw::Vec2> top = surface(w);
  ASSERT_EQ(top.size(), 5u);
  for (std::size_t i = 0; i < top.size(); ++i) {
    EXPECT_FLOAT_EQ(top[i].x, -50.0f + 25.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(top[i].y, 20.0f);
  }
  EXPECT_FLOAT_EQ(w.getDrawNode()->getVertices()[0].position.y, -20.0f);  // the bottom
  EXPECT_EQ(w.getDrawNode()->getOpacity(), 128);
  EXPECT_FLOAT_EQ(w.getWaterColor().a, 128.0f / 255.0f);
}

// After k passes the turbulence wave's value at column x is A sin((x + kV) / L).
TEST_F(LHWaters, TurbulenceFollowsTheWaveFormulaPassAfterPass) {
  const float A = 6, V = 0.3f, L = 12;
  auto scene = play({water({{"turbulence", true},
                            {"turbulenceH", A},
                            {"turbulenceV", V},
                            {"turbulenceL", L},
                            {"numLines", 10.0}})});
  const LHWater& w = *find<LHWater>(*scene, "water");
  // One frame is one pass, and the wave has already moved once when first drawn, so k starts at 1.
  // For k = 1 and column 0 the value is 6 sin(0.3 / 12), about 0.15, which puts the surface at
  // 19.85.
  for (int k = 1; k <= 40; ++k) {
    frames(1);
    const std::vector<qw::Vec2> top = surface(w);
    ASSERT_EQ(top.size(), 11u);
    for (std::size_t i = 0; i < top.size(); ++i) {
      const float x = 10.0f * static_cast<float>(i);
      EXPECT_NEAR(top[i].y, 20.0f - A * std::sin((x + k * V) / L), 1e-3f) << "pass " << k << " column " << i;
    }
  }
}

TEST_F(LHWaters, ASplashRunsApartFadesAndDiesOnItsLastStep) {
  auto scene = play({water({{"numLines", 20.0}})});
  LHWater& w = *find<LHWater>(*scene, "water");
  // A splash of height 10 and width 40 at x = 50 becomes two waves that both start on [30, 70]
  // with half the height, 5. Each then moves 20/30 per pass, one right and one left.
  std::vector<LHWave*> splash = w.createSplash(50, 10, 40, 30);
  ASSERT_EQ(splash.size(), 2u);
  EXPECT_FLOAT_EQ(splash[0]->valueAt(29), 0.0f);  // outside [30, 70]
  float amplitude = 5;
  for (int pass = 1; pass < 30; ++pass) {
    frames(1);
    ASSERT_EQ(w.getWaves().size(), 2u) << pass;
    EXPECT_NEAR(splash[0]->left, 30 + pass * (20.0f / 30.0f), 1e-3f);
    EXPECT_NEAR(splash[1]->left, 30 - pass * (20.0f / 30.0f), 1e-3f);
    // The decay starts from the full amplitude on the first step.
    if (pass > 1) {
      EXPECT_LT(splash[0]->amplitude, amplitude);
    }
    amplitude = splash[0]->amplitude;
    // The crest in the middle of the first wave: h/2 times the decay, untapered.
    EXPECT_NEAR(splash[0]->valueAt(splash[0]->centre),
                amplitude * std::cos((splash[0]->centre - splash[0]->left) / splash[0]->wavelength), 1e-3f);
  }
  // The thirtieth pass removes both waves, so the splash pointers are not read again from here on.
  frames(1);
  EXPECT_TRUE(w.getWaves().empty());
  for (const qw::Vec2& p : surface(w)) EXPECT_FLOAT_EQ(p.y, 20.0f);
}

TEST(LHWaveValues, EdgesPhaseAndEasings) {
  LHWave sine;
  sine.setWaveBlock([](float x) { return std::sin(x); });
  sine.amplitude = 3;
  sine.wavelength = 10;
  sine.left = 20;
  sine.right = 80;
  EXPECT_FLOAT_EQ(sine.valueAt(20), 0.0f);
  EXPECT_FLOAT_EQ(sine.valueAt(19.9f), 0.0f);
  EXPECT_FLOAT_EQ(sine.valueAt(81), 0.0f);
  // The phase counts from the left edge: 5π past it, divided by the wavelength 10, is π/2, where
  // the sine is 1 and the value is the full amplitude.
  EXPECT_NEAR(sine.valueAt(20 + 5 * std::numbers::pi_v<float>), 3.0f, 1e-4f);
  // The copy keeps amplitude, wavelength and edges, and just the function is replaced. A cosine is
  // at its peak on the left edge, which shows that the edge itself belongs to the wave.
  LHWave cosine = sine;
  cosine.setWaveBlock([](float x) { return std::cos(x); });
  EXPECT_FLOAT_EQ(cosine.valueAt(20), 3.0f);
  LHWave flat;
  flat.amplitude = 2;
  EXPECT_FLOAT_EQ(flat.valueAt(500), 2.0f);  // no function: the constant 1
  // The arguments are elapsed time, start value, change and duration. The value therefore goes
  // from 4 at time 0 to 4 - 4 = 0 at time 10, and the in-out form passes 2 halfway.
  EXPECT_FLOAT_EQ(LHWave::sinEaseOut(0, 4, -4, 10), 4.0f);
  EXPECT_NEAR(LHWave::sinEaseOut(10, 4, -4, 10), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(LHWave::sinEaseInOut(0, 4, -4, 10), 4.0f);
  EXPECT_NEAR(LHWave::sinEaseInOut(5, 4, -4, 10), 2.0f, 1e-6f);
  EXPECT_NEAR(LHWave::sinEaseInOut(10, 4, -4, 10), 0.0f, 1e-6f);
}

}  // namespace
