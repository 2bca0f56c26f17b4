// Bodies from "nodePhysics", node and body in step, filters, textured shapes,
// bezier curves and gravity areas, stepped on the headless director.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/PhysicsWorld.h"
#include "levelkit/LHBezier.h"
#include "levelkit/LHGravityArea.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHShape.h"
#include "levelkit/PhysicsLevelSupport.h"

namespace {

using namespace levelkit::test;

// A straight bezier from (x0, 0) to (x1, 0) in its own space.
qw::ValueMap straightCurve(std::string_view name, float y, qw::ValueMap physics, bool closed = false) {
  // Without control points the piece between the two points is straight. It spans 375 points
  // across, and the height comes from the node's position, not from the curve.
  const auto pt = [](float x, float py) {
    return qw::ValueMap{{"mainPt", pointText(x, py)}, {"hasCtrl1", false}, {"hasCtrl2", false}};
  };
  return node("LHBezier", name,
              placed(0.0f, y,
                     {{"points", qw::ValueVector{pt(0, 0), pt(375, 0)}},
                      {"closed", closed},
                      {"colorOverlay", "{{0.2, 0.6}, {0.2, 1}}"},
                      {"alpha", 255.0},
                      {"nodePhysics", std::move(physics)}}));
}

// A body sent off at `velocity` with no damping, so that only what `extra`
// adds or overrides (gravity scale, damping, bullet) bends its path.
qw::ValueMap launched(int shape, int type, const char* velocity, qw::ValueMap extra = {}) {
  // emplace leaves a key that is already there alone, so whatever the caller put in extra wins
  // over these defaults. A caller's linearDamping of 1.0, for example, is not replaced by 0.
  for (auto& [key, value] : qw::ValueMap{{"genericFixture", qw::ValueMap{}},
                                         {"angularDamping", 0.0},
                                         {"linearDamping", 0.0},
                                         {"linearVelocity", velocity}})
    extra.emplace(key, std::move(value));
  return bodyOf(shape, type, std::move(extra));
}

// A textured shape: one rectangle of two triangles, w × h around its centre.
qw::ValueMap rectangleShape(std::string_view name, float x, float y, float w, float h, qw::ValueMap physics) {
  // Callers think in y upward while the level's points run downward, so both helpers negate y when
  // writing. For a 40 × 20 shape the corner (-20, -10) is written as (-20, 10) and must be read
  // back as (-20, -10).
  const float hw = w / 2, hh = h / 2;
  const auto corner = [](float px, float py) {
    return qw::ValueMap{
        {"point", pointText(px, -py)}, {"uv", "{0, 0}"}, {"color", "{{1, 1}, {1, 1}}"}, {"alpha", 255.0}};
  };
  const auto outline = [](float px, float py) { return qw::ValueMap{{"point", pointText(px, -py)}}; };
  // The two triangles share the diagonal from the lower left to the upper right corner, so those
  // two corners are listed twice and six entries cover the rectangle.
  return node("LHTexturedShape", name,
              placed(x, y,
                     {{"size", pointText(w, h)},
                      {"colorOverlay", "{{1, 0.4}, {0.2, 1}}"},
                      {"alpha", 255.0},
                      {"points", qw::ValueVector{outline(-hw, -hh), outline(hw, -hh), outline(hw, hh),
                                                 outline(-hw, hh)}},
                      {"triangles", qw::ValueVector{corner(-hw, -hh), corner(hw, -hh), corner(hw, hh),
                                                    corner(-hw, -hh), corner(hw, hh), corner(-hw, hh)}},
                      {"nodePhysics", std::move(physics)}}));
}

class LHPhysicsBodies : public PhysicsLevelTest {};

// Each ground's top surface lies at 110 (+ its edge radius of 1): a 40-point
// box dropped on it rests with its centre 21 points higher.
TEST_F(LHPhysicsBodies, ABoxComesToRestOnEachKindOfGroundAtTheHeightTheGeometryGives) {
  struct Ground {
    const char* what;
    qw::ValueMap node;
  };
  // The first three grounds are edges at 110 plus the radius of 1. The triangles are solid
  // polygons without that edge radius, so their rectangle is 22 high instead: 100 + 11 = 111. The
  // box centre then lies at 111 + 20 = 131 on all four.
  const std::vector<Ground> grounds{
      {"edge box of a plain node", bodyNode("ground", 187.5f, 100.0f, 375.0f, 20.0f, bodyOf(3, 2))},
      {"bezier chain", straightCurve("ground", 110.0f, bodyOf(3, 0))},
      {"textured shape outline", rectangleShape("ground", 187.5f, 100.0f, 375.0f, 20.0f, bodyOf(3, 0))},
      {"textured shape triangles", rectangleShape("ground", 187.5f, 100.0f, 375.0f, 22.0f, bodyOf(2, 0))},
  };
  for (const Ground& ground : grounds) {
    SCOPED_TRACE(ground.what);
    auto scene = play({ground.node, bodyNode("box", 180.0f, 300.0f, 40.0f, 40.0f, bodyOf(0, 2))});
    ASSERT_TRUE(scene);
    // At 60 frames a second this is four seconds, enough for the fall from 300 and for the box to
    // settle.
    frames(240);
    const qw::Node* box = find(*scene, "box");
    EXPECT_NEAR(box->getPositionY(), 131.0f, 0.6f);
    EXPECT_NEAR(box->getPositionX(), 180.0f, 0.5f);
    EXPECT_NEAR(body(*scene, "box")->getVelocity().y, 0.0f, 1.0f);
    // The first ground asks for type 2, the same type as the falling box, yet with the edge shape
    // it must not come out dynamic, or it would fall as well.
    EXPECT_FALSE(body(*scene, "ground")->isDynamic());
  }
}

TEST_F(LHPhysicsBodies, NodeAndBodyStayInStepBothWays) {
  auto scene = play({bodyNode("box", 100.0f, 400.0f, 20.0f, 20.0f, bodyOf(0, 2))});
  qw::Node* box = find(*scene, "box");
  qw::PhysicsBody* b = body(*scene, "box");
  frames(30);
  // The body fell half a second and took its node with it.
  EXPECT_LT(box->getPositionY(), 400.0f - 100.0f);
  EXPECT_NEAR(box->getPositionY(), b->getPosition().y, 1e-3f);

  // The game moves and turns the node: the body follows before the next step.
  b->setVelocity({0.0f, 0.0f});
  box->setPosition(qw::Vec2{250.0f, 500.0f});
  box->setRotation(30.0f);
  frames(1);
  EXPECT_NEAR(b->getPosition().x, 250.0f, 1e-3f);
  EXPECT_NEAR(b->getPosition().y, 500.0f, 0.1f);
  // Node rotation is clockwise in degrees and body angle counter-clockwise in radians, so 30
  // degrees on the node is about -0.524 on the body.
  EXPECT_NEAR(b->getAngle(), -qw::degreesToRadians(30.0f), 1e-4f);
  EXPECT_NEAR(box->getRotation(), 30.0f, 1e-3f);

  // A spinning body turns its node (clockwise degrees against counter-clockwise radians).
  b->setAngularVelocity(1.0f);
  frames(60);
  EXPECT_NEAR(box->getRotation(), qw::radiansToDegrees(-b->getAngle()), 1e-3f);
  // One radian a second for a second is about 57 degrees, taking the node from 30 to about -27.
  // The bound of -15 leaves room for damping.
  EXPECT_LT(box->getRotation(), 30.0f - 45.0f);

  // A node without its body any more moves freely.
  find<LHNode>(*scene, "box")->removeBody();
  // The box had the only body in this scene, so the world's list must be empty. Gravity can no
  // longer reach the node, and its position is compared exactly.
  EXPECT_TRUE(scene->getPhysicsWorld()->getBodies().empty());
  const qw::Vec2 left = box->getPosition();
  frames(5);
  EXPECT_EQ(box->getPosition(), left);
}

// Sensors and filters decide whether the box lands on the edge or falls past it.
TEST_F(LHPhysicsBodies, SensorsAndMasksLetBodiesThroughOrNot) {
  struct Case {
    const char* what;
    qw::ValueMap groundFixture;
    qw::ValueMap boxFixture;
    bool lands;
  };
  // Two bodies touch only if each one's category is in the other's mask. In the first case 1 & 1
  // and 2 & 2 are both nonzero; a mask of 4 on either side makes one of them 0, and that alone is
  // enough to let the box through. The sensor case uses masks with all sixteen bits set, so only
  // the sensor flag can decide it.
  const std::vector<Case> cases{
      {"matching category and mask", {{"category", 1}, {"mask", 2}}, {{"category", 2}, {"mask", 1}}, true},
      {"the box's mask leaves out the ground",
       {{"category", 1}, {"mask", 2}},
       {{"category", 2}, {"mask", 4}},
       false},
      {"the ground's mask leaves out the box",
       {{"category", 1}, {"mask", 4}},
       {{"category", 2}, {"mask", 1}},
       false},
      {"a sensor ground",
       {{"category", 1}, {"mask", 65535}, {"sensor", true}},
       {{"category", 1}, {"mask", 65535}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto scene = play(
        {bodyNode("ground", 187.5f, 100.0f, 375.0f, 20.0f,
                  bodyOf(3, 0, {{"genericFixture", c.groundFixture}})),
         bodyNode("box", 180.0f, 200.0f, 40.0f, 40.0f, bodyOf(0, 2, {{"genericFixture", c.boxFixture}}))});
    frames(120);
    const float y = find(*scene, "box")->getPositionY();
    if (c.lands) {
      EXPECT_NEAR(y, 131.0f, 0.6f);
    } else {
      // A box resting on the ground would have its centre at 131. Below 60 its top is under 80,
      // which is lower than the ground's bottom edge, so the box has passed right through.
      EXPECT_LT(y, 60.0f);
    }
  }
}

TEST_F(LHPhysicsBodies, ShapesTakeTheirSizeFromContentSizeAndScale) {
  // Size times scale gives the shape: 100 × 2 wide and 50 × 1 high for the box, so its half
  // extents are 100 and 25. The ball's radius is 40 × 0.5 / 2 = 10. The probes below fall just
  // inside and just outside those limits.
  auto scene = play({bodyNode("box", 100.0f, 300.0f, 100.0f, 50.0f, bodyOf(0, 0), {{"scale", "{2, 1}"}}),
                     bodyNode("ball", 300.0f, 300.0f, 40.0f, 40.0f, bodyOf(1, 0), {{"scale", "{0.5, 0.5}"}}),
                     bodyNode("kinematic", 100.0f, 500.0f, 10.0f, 10.0f, bodyOf(0, 1)),
                     bodyNode("fixed", 300.0f, 500.0f, 10.0f, 10.0f,
                              bodyOf(0, 0, {{"fixedRotation", true}, {"genericFixture", qw::ValueMap{}}}))});
  qw::PhysicsWorld& world = *scene->getPhysicsWorld();
  // The bodies stand well apart, so a probe can find one shape at most and the count tells inside
  // from outside.
  const auto hits = [&world](float x, float y) { return world.queryPoint({x, y}).size(); };
  EXPECT_EQ(hits(100 + 99, 300), 1u);  // 200 × 50
  EXPECT_EQ(hits(100 + 101, 300), 0u);
  EXPECT_EQ(hits(100, 300 + 24), 1u);
  EXPECT_EQ(hits(100, 300 + 26), 0u);
  EXPECT_EQ(hits(300 + 9.5f, 300), 1u);  // radius 10
  EXPECT_EQ(hits(300 + 10.5f, 300), 0u);
  EXPECT_EQ(body(*scene, "kinematic")->getType(), qw::PhysicsBodyType::Kinematic);
  EXPECT_TRUE(body(*scene, "fixed")->isStatic());
}

TEST_F(LHPhysicsBodies, FixturesBecomeConvexPolygonsAndBadOnesAreRefusedWithAMessage) {
  // The position in this list is the number used in the messages, counted from 0, so the one good
  // fixture is number 1. The value 1e999 is beyond the range of a double.
  const qw::ValueVector fixtures{
      qw::ValueVector{"{0, 0}", "{10, 0}"},                                    // two points: no polygon
      qw::ValueVector{"{-10, -10}", "{10, -10}", "{10, 10}", "{-10, 10}"},     // a square (y downward)
      qw::ValueVector{"{0, 0}", "{20, 0}", "{40, 0}"},                         // no area
      qw::ValueVector{"{0, 0}", "{20, 0}", "{20, 20}", "{10, 5}", "{0, 20}"},  // concave
      qw::ValueVector{"{0, 0}", "{20, 20}", "{20, 0}", "{0, 20}"},             // crossing itself
      qw::ValueVector{"{0, 0}", "{1e999, 0}", "{0, 5}"},                       // not finite
  };
  auto scene = play({bodyNode("poly", 100.0f, 300.0f, 10.0f, 10.0f, bodyOf(4, 2, {{"ovalShape", fixtures}}),
                              {{"scale", "{2, 1}"}})});
  ASSERT_TRUE(scene);
  qw::PhysicsBody* poly = body(*scene, "poly");
  ASSERT_TRUE(poly);
  // A bad fixture costs only itself: the square still becomes a shape and the body still exists.
  EXPECT_EQ(poly->getShapeCount(), 1u);
  // The space after each number keeps a longer number with the same first digit from matching.
  for (const char* index : {"fixture 2 ", "fixture 3 ", "fixture 4 ", "fixture 5 "})
    EXPECT_TRUE(loggedContaining(index)) << index;
  EXPECT_FALSE(loggedContaining("fixture 1 "));
  const auto hits = [&](float x, float y) { return scene->getPhysicsWorld()->queryPoint({x, y}).size(); };
  // The square's corners at ±10 become ±20 across and stay ±10 in height, so (19, 9) is inside and
  // 21 across is outside.
  EXPECT_EQ(hits(100 + 19, 300 + 9), 1u);  // the square scaled (2, 1)
  EXPECT_EQ(hits(100 + 21, 300), 0u);
}

TEST_F(LHPhysicsBodies, DegenerateBodiesAreRefusedBeforeTheWorldSeesThem) {
  const auto oneCurvePoint = node("LHBezier", "curve",
                                  placed(10, 10,
                                         {{"points", qw::ValueVector{qw::ValueMap{{"mainPt", "{0, 0}"}}}},
                                          {"nodePhysics", bodyOf(3, 0)}}));
  // Each node fails in its own way: no width, a negative size, an infinite size, a curve of one
  // point, a shape number that is not accepted, and a fixtureUUID the level does not define. The
  // scene must still load; only the bodies are refused.
  auto scene =
      play({bodyNode("flat", 100, 300, 0, 10, bodyOf(0, 2)), bodyNode("dot", 100, 300, -4, -4, bodyOf(1, 2)),
            node("LHNode", "huge", placed(100, 300, {{"size", "{1e999, 4}"}, {"nodePhysics", bodyOf(0, 2)}})),
            oneCurvePoint, bodyNode("unknown", 100, 300, 10, 10, bodyOf(9, 2)),
            bodyNode("traced", 100, 300, 10, 10, bodyOf(5, 2, {{"fixtureUUID", "nothing"}}))});
  ASSERT_TRUE(scene);
  for (const char* name : {"flat", "dot", "huge", "curve", "unknown", "traced"})
    EXPECT_FALSE(body(*scene, name)) << name;
  EXPECT_TRUE(loggedContaining("node flat: a box body"));
  EXPECT_TRUE(loggedContaining("node dot: a circle body"));
  EXPECT_TRUE(loggedContaining("node huge: a box body"));
  EXPECT_TRUE(loggedContaining("node curve: an edge chain needs at least two points"));
  // Nothing is compared afterwards; the point is that the world can still be stepped once these
  // bodies were refused.
  frames(2);
}

TEST_F(LHPhysicsBodies, TracedFixturesComeFromTheLevel) {
  // The level is written out in full here because the traced fixtures sit at its top level, beside
  // the children, and the body refers to them by uuid. T1 holds two triangles, and each must
  // become a shape of its own.
  writePlist(
      "Published/Traced.lhplist",
      qw::ValueMap{{"designResolution", "{375, 667}"},
                   {"devices", qw::ValueVector{device("{750, 1334}", 2.0, "iphone6")}},
                   {"tracedFixtures",
                    qw::ValueMap{{"T1", qw::ValueVector{qw::ValueVector{"{0, 0}", "{10, 0}", "{0, -10}"},
                                                        qw::ValueVector{"{0, 0}", "{-10, 0}", "{0, -10}"}}}}},
                   {"children", qw::ValueVector{bodyNode("traced", 100, 300, 10, 10,
                                                         bodyOf(5, 0, {{"fixtureUUID", "T1"}}))}}});
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Traced.lhplist");
  ASSERT_TRUE(scene);
  EXPECT_EQ(body(*scene, "traced")->getShapeCount(), 2u);
}

TEST_F(LHPhysicsBodies, DampingGravityScaleAndStartVelocityApply) {
  auto scene = play({bodyNode("floating", 100, 300, 10, 10,
                              launched(0, 2, "{60, 0}", {{"gravityScale", 0}, {"angularVelocity", 0.0}})),
                     bodyNode("damped", 300, 300, 10, 10,
                              launched(0, 2, "{60, 0}", {{"gravityScale", 0}, {"linearDamping", 1.0}}))});
  // Sixty frames are one second, so floating goes from 100 to 160. For damped, 60 / e is about
  // 22.1; stepping in sixtieths lands slightly off the exact curve, hence the wider tolerance of
  // 0.5.
  frames(60);
  // No gravity: a straight line at its start speed.
  EXPECT_NEAR(find(*scene, "floating")->getPositionY(), 300.0f, 1e-3f);
  EXPECT_NEAR(find(*scene, "floating")->getPositionX(), 160.0f, 0.01f);
  // v' = -v: after one second about 1/e of the speed is left.
  EXPECT_NEAR(body(*scene, "damped")->getVelocity().x, 60.0f * std::exp(-1.0f), 0.5f);
}

// A kinematic platform keeps its height and speed under gravity and under
// the box that lands on it; the box rests on its top.
TEST_F(LHPhysicsBodies, AKinematicBodyMovesAtItsOwnSpeedAndCarriesWhatLandsOnIt) {
  // The platform's top is at 200 + 10 = 210 and the box is 20 high, so the box rests with its
  // centre at 220. The platform itself travels 30 points in the second, from 150 to 180.
  auto scene = play({bodyNode("platform", 150, 200, 200, 20, launched(0, 1, "{30, 0}")),
                     bodyNode("box", 150, 260, 20, 20, bodyOf(0, 2))});
  frames(60);
  const qw::Node* platform = find(*scene, "platform");
  EXPECT_NEAR(platform->getPositionY(), 200.0f, 1e-3f);
  EXPECT_NEAR(platform->getPositionX(), 180.0f, 0.01f);
  EXPECT_NEAR(find(*scene, "box")->getPositionY(), 220.0f, 0.6f);
  // The box started at 150 with no speed of its own. Passing 165 means it was taken along for at
  // least half of the platform's 30 points.
  EXPECT_GT(find(*scene, "box")->getPositionX(), 165.0f);  // friction takes it along
}

// A ball 10 points wide moving 50 points a frame at a wall 4 points thick:
// a plain body passes between two steps, a bullet's world steps in parts and
// the ball stays on its side; the parts end once the ball is slow.
TEST_F(LHPhysicsBodies, BulletsDoNotPassThroughThinBodies) {
  for (const bool bullet : {false, true}) {
    SCOPED_TRACE(bullet ? "bullet" : "plain body");
    // The wall is an edge box 2 wide, and the edge radius of 1 on both sides makes it 4 thick,
    // from 248 to 252.
    auto scene = play({bodyNode("wall", 250, 300, 2, 400, bodyOf(3, 0)),
                       bodyNode("ball", 120, 300, 10, 10,
                                launched(1, 2, "{3000, 0}", {{"bullet", bullet}, {"gravityScale", 0}}))});
    qw::PhysicsWorld* world = scene->getPhysicsWorld();
    ASSERT_NE(world, nullptr);
    // The ball covers 3000 / 60 = 50 points a frame. Ten parts make that 5 points each, no more
    // than the ball's radius, so it cannot jump over the wall between two parts.
    EXPECT_EQ(world->substepsFor(1.0f / 60.0f), bullet ? 10 : 1);
    frames(10);
    // The plain ball stands at 220 after two frames and at 270 after three. With a radius of 5 it
    // reaches 225 and then begins at 265, so no step ever finds it touching the wall. After ten
    // frames it is near 620.
    const float x = find(*scene, "ball")->getPositionX();
    if (bullet) {
      EXPECT_LT(x, 248.0f);
      // The ball is still marked as a bullet; it is the speed that decides, so a ball at rest
      // costs the world no extra parts.
      body(*scene, "ball")->setVelocity({0, 0});
      EXPECT_EQ(world->substepsFor(1.0f / 60.0f), 1);
    } else {
      EXPECT_GT(x, 400.0f);
    }
  }
}

TEST_F(LHPhysicsBodies, CurvesSampleTwentyFivePointsAPieceAndShapesKeepTheirGeometry) {
  // The empty physics maps leave only the geometry to look at, so no frames need to run.
  auto scene = play({straightCurve("open", 100, {}), straightCurve("closed", 100, {}, true),
                     rectangleShape("shape", 100, 100, 40, 20, {})});
  EXPECT_EQ(find<LHBezier>(*scene, "open")->linePoints().size(), 25u);
  // Closing the curve adds a piece from the last point back to the first, and that piece brings 25
  // samples of its own.
  EXPECT_EQ(find<LHBezier>(*scene, "closed")->linePoints().size(), 50u);
  const std::vector<qw::Vec2> line = find<LHBezier>(*scene, "open")->linePoints();
  EXPECT_NEAR(line.back().x, 375.0f, 1e-2f);
  // A piece runs from t = 0 at index 0 to t = 1 at index 24, so index 12 is t = 0.5, half of 375.
  EXPECT_NEAR(line[12].x, 187.5f, 1e-2f);
  auto* shape = find<LHShape>(*scene, "shape");
  EXPECT_EQ(shape->trianglePoints().size(), 6u);
  EXPECT_EQ(shape->outlinePoints()[0], qw::Vec2(-20, -10));
  EXPECT_EQ(shape->getDrawNode()->getTriangleCount(), 2u);
  // The expected colour is the overlay's 1, 0.4, 0.2 and 1, each times 255: 255, 102, 51 and 255.
  EXPECT_EQ(shape->getDrawNode()->getVertices()[0].color, (qw::Color4B{255, 102, 51, 255}));
}

// A cubic with control points: B(t) against its formula at a few samples.
TEST_F(LHPhysicsBodies, CurveSamplesFollowTheCubicFormula) {
  // A piece leaves its first point by that point's ctrl2 and arrives at the second by that point's
  // ctrl1. The other two control points are not needed for a curve with a single piece.
  const qw::ValueMap from{{"mainPt", "{0, 0}"}, {"hasCtrl2", true}, {"ctrl2", "{0, -100}"}};
  const qw::ValueMap to{{"mainPt", "{100, 0}"}, {"hasCtrl1", true}, {"ctrl1", "{100, -100}"}};
  auto scene = play({node("LHBezier", "arc", placed(0, 0, {{"points", qw::ValueVector{from, to}}}))});
  const std::vector<qw::Vec2> line = find<LHBezier>(*scene, "arc")->linePoints();
  ASSERT_EQ(line.size(), 25u);
  // These indices are t = 0, 0.25, 0.5, 0.75 and 1, so both ends and the middle are covered.
  for (int i : {0, 6, 12, 18, 24}) {
    const float t = static_cast<float>(i) / 24.0f, u = 1 - t;
    const float x = 100 * (3 * t * t * u + t * t * t);
    const float y = -(-100 * (3 * t * u * u) - 100 * (3 * t * t * u));  // y negated into y upward
    EXPECT_NEAR(line[static_cast<std::size_t>(i)].x, x, 0.05f) << i;
    EXPECT_NEAR(line[static_cast<std::size_t>(i)].y, y, 0.05f) << i;
  }
  // At t = 0.5 each control point weighs 3 × 0.125 = 0.375, so y is 100 × 0.375 twice, which is
  // 75. This pins the sign as well: the control points at -100 must bend the curve upward.
  EXPECT_NEAR(line[12].y, 75.0f, 0.05f);
}

class LHGravityAreas : public PhysicsLevelTest {
 protected:
  // The area is a square of side w around (x, y). Type 0 pushes along the direction; type 1 pushes
  // towards or away from the centre and does not use the direction in these cases.
  static qw::ValueMap area(float x, float y, float w, int type, const char* direction, float force) {
    return node("LHAreaGravity", "area",
                placed(x, y,
                       {{"size", pointText(w, w)},
                        {"scale", "{1, 1}"},
                        {"direction", direction},
                        {"force", force},
                        {"type", type}}));
  }
};

// One drawing pass after the step: the velocity change is impulse / mass.
TEST_F(LHGravityAreas, DirectionalAndRadialAreasPushDynamicBodiesInside) {
  struct Case {
    const char* what;
    qw::ValueMap area;
    qw::Vec2 body;
    qw::Vec2 impulse;
  };
  // The directional push is direction times force, (0, 1) × 3. The radial cases with a push all
  // put the ball 50 from the centre with a radius of 100 and expect half the force, 5. A positive
  // force pulls inward and a negative one pushes outward. The corner case is 90 off on both axes,
  // about 127 from the centre, so it is inside the square but beyond the radius.
  const std::vector<Case> cases{
      {"directional", area(200, 300, 200, 0, "{0, 1}", 3), {210, 310}, {0, 3}},
      {"directional, outside", area(200, 300, 200, 0, "{0, 1}", 3), {350, 300}, {0, 0}},
      {"radial, 50 from the centre", area(200, 300, 200, 1, "{0, 0}", 10), {250, 300}, {-5, 0}},
      {"radial, below the centre", area(200, 300, 200, 1, "{0, 0}", 10), {200, 250}, {0, 5}},
      {"radial, pushing out", area(200, 300, 200, 1, "{0, 0}", -10), {150, 300}, {-5, 0}},
      {"radial, in the corner beyond r", area(200, 300, 200, 1, "{0, 0}", 10), {290, 390}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The wall is a static body at the same place as the ball, so it is just as much inside the
    // area and must still stay at rest.
    auto scene = play({c.area, bodyNode("ball", c.body.x, c.body.y, 4, 4, bodyOf(1, 2)),
                       bodyNode("wall", c.body.x, c.body.y, 4, 4, bodyOf(1, 0))},
                      0.0f);
    frames(1);
    qw::PhysicsBody* ball = body(*scene, "ball");
    // Multiplying by the mass turns the velocity change back into the impulse, so the expected
    // values do not depend on how heavy the ball is.
    const qw::Vec2 v = ball->getVelocity() * ball->getMass();
    EXPECT_NEAR(v.x, c.impulse.x, 1e-3f);
    EXPECT_NEAR(v.y, c.impulse.y, 1e-3f);
    EXPECT_EQ(body(*scene, "wall")->getVelocity(), qw::Vec2(0, 0));
  }
}

}  // namespace
