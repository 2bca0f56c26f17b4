// Joints: finding their nodes, the report of the kinds the engine is said not
// to support, and with real joints the motion each kind must allow.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "levelkit/LHDistanceJointNode.h"
#include "levelkit/LHGearJointNode.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHPrismaticJointNode.h"
#include "levelkit/LHPulleyJointNode.h"
#include "levelkit/LHRevoluteJointNode.h"
#include "levelkit/LHWeldJointNode.h"
#include "levelkit/LHWheelJointNode.h"
#include "levelkit/PhysicsLevelSupport.h"

namespace {

using namespace levelkit::test;

// The node is taken by value, so the caller's map stays as it was, and a uuid already present is
// replaced. Joints and gears name their partners by this key.
qw::ValueMap withUuid(qw::ValueMap node, const char* uuid) {
  node.insert_or_assign("uuid", uuid);
  return node;
}

// The two sprite uuids are written after extra is taken, so they win over any given there. A test
// that needs a joint lacking one of them has to build it with node() instead.
qw::ValueMap joint(const char* type, const char* name, const char* a, const char* b,
                   qw::ValueMap extra = {}) {
  extra.insert_or_assign("spriteAUUID", a);
  extra.insert_or_assign("spriteBUUID", b);
  return node(type, name, extra);
}

// This is the whole log entry, blank lines included, because count() compares for equality and
// would miss a text that differs by one newline.
std::string message(const char* word) {
  return std::string("\n\nWARNING: ") + word +
         " joint is not supported when using Chipmunk physics engine.\n\n";
}

// The keys are those passed as extra to joint(); the word is the one that message() puts in the
// report.
struct Kind {
  const char* type;
  const char* word;
  qw::ValueMap keys;
};

// The order is relied on: the anchors test takes the gear entry as kinds()[6]. The gear's J1 and
// J2 are the uuids that pair() gives its two helper joints.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table{
      {"LHDistanceJoint", "Distance", {{"frequency", 0.0}, {"dampingRatio", 0.0}}},
      {"LHRevoluteJoint", "Revolute", {{"enableLimit", false}}},
      {"LHWeldJoint", "Weld", {{"frequency", 0.0}}},
      {"LHPrismaticJoint", "Prismatic", {{"axis", "{1, 0}"}}},
      {"LHWheelJoint", "Wheel", {{"axis", "{0, 1}"}, {"wheelFrequencyHz", 2.0}}},
      {"LHPulleyJoint",
       "Pulley",
       {{"groundAnchorA", "{0, -100}"}, {"groundAnchorB", "{0, -100}"}, {"ratio", 1.0}}},
      {"LHGearJoint", "Gear", {{"jointAUUID", "J1"}, {"jointBUUID", "J2"}, {"gearRatio", 1.0}}},
  };
  return table;
}

class LHJoints : public PhysicsLevelTest {
 protected:
  // The setting belongs to the process, not to a scene, so it is put back here even when a test
  // has failed. Otherwise real joints would leak into the tests that run next.
  void TearDown() override {
    LHJointsProtocol::setRealJointsEnabled(false);
    PhysicsLevelTest::TearDown();
  }
  // Two nodes with bodies (a static, b dynamic), two without, and two joints
  // between the latter for gears to name.
  static qw::ValueVector pair(qw::ValueMap joint, bool bodies = true) {
    // The parameter hides the helper of the same name, hence the :: further down. Without bodies
    // an empty key map is passed instead. The joints j1 and j2 tie nodes that have no bodies, so
    // they add neither a report nor a physics joint to the counts. Node a must stay first, since
    // the anchors test edits it by index.
    return {withUuid(bodyNode("a", 100, 400, 10, 10, bodies ? bodyOf(0, 0) : qw::ValueMap{}), "UA"),
            withUuid(bodyNode("b", 200, 400, 20, 20, bodies ? bodyOf(0, 2) : qw::ValueMap{}), "UB"),
            withUuid(node("LHNode", "c", placed(10, 10)), "UC"),
            withUuid(node("LHNode", "d", placed(20, 10)), "UD"),
            withUuid(::joint("LHDistanceJoint", "j1", "UC", "UD"), "J1"),
            withUuid(::joint("LHDistanceJoint", "j2", "UC", "UD"), "J2"),
            std::move(joint)};
  }
  // Each comparison adds 0 or 1, so only entries equal to the whole line are counted.
  std::size_t count(const std::string& line) const {
    std::size_t n = 0;
    for (const std::string& logged : logLines()) n += logged == line;
    return n;
  }
};

TEST_F(LHJoints, EachKindReportsOnceWhenBothNodesHaveBodiesAndConnectsNothing) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.type);
    clearLog();
    auto scene = play(pair(joint(kind.type, "joint", "UA", "UB", kind.keys)));
    ASSERT_TRUE(scene);
    // Several frames are run so that a report repeated on each drawing pass would show up as a
    // count above one.
    frames(3);
    EXPECT_EQ(count(message(kind.word)), 1u);
    EXPECT_TRUE(scene->getPhysicsWorld()->getJoints().empty());
    // Any other entry fails the test too, so a lookup warning from the joint or from the two
    // helper joints cannot pass unnoticed.
    for (const std::string& line : logLines()) {
      if (line != message(kind.word)) ADD_FAILURE() << "unexpected: " << line;
    }
  }
}

// The definition a joint node of class Node read, against the one expected.
template <class Node, class Def>
std::function<void(const qw::Node&)> defIs(Def expected) {
  // The expected definition is captured by value and outlives the call. The cast is to a
  // reference: a node of another class throws std::bad_cast, which fails the test, rather than
  // giving a null to check.
  return
      [expected](const qw::Node& node) { EXPECT_TRUE(dynamic_cast<const Node&>(node).getDef() == expected); };
}

// Every key of each kind reaches its definition: a misspelt key would read as
// zero, and a real joint would lose its limit, motor or spring without a word.
TEST_F(LHJoints, EachKindReadsEveryOneOfItsKeys) {
  struct Case {
    const char* type;
    qw::ValueMap keys;
    std::function<void(const qw::Node&)> expect;
  };
  // The numbers within a case differ from each other and the flags are all true, so a dropped key
  // or two swapped numbers change the definition. The definitions hold the file's numbers
  // unconverted: a lowerAngle of -30.0 is expected as -30.0f.
  const Case cases[] = {
      {"LHDistanceJoint",
       {{"frequency", 3.0}, {"dampingRatio", 0.25}},
       defIs<LHDistanceJointNode>(LHDistanceJointDef{{3.0f, 0.25f}})},
      {"LHWeldJoint",
       {{"frequency", 4.0}, {"dampingRatio", 0.5}},
       defIs<LHWeldJointNode>(LHWeldJointDef{{4.0f, 0.5f}})},
      {"LHRevoluteJoint",
       {{"enableLimit", true},
        {"lowerAngle", -30.0},
        {"upperAngle", 45.0},
        {"enableMotor", true},
        {"motorSpeed", 90.0},
        {"maxMotorTorque", 7.0}},
       defIs<LHRevoluteJointNode>(LHRevoluteJointDef{{true, -30.0f, 45.0f}, {true, 90.0f, 7.0f}})},
      {"LHPrismaticJoint",
       {{"enablePrismaticLimit", true},
        {"lowerTranslation", -10.0},
        {"upperTranslation", 20.0},
        {"enablePrismaticMotor", true},
        {"prismaticMotorSpeed", 5.0},
        {"maxMotorForce", 6.0},
        {"axis", "{1, 2}"}},
       defIs<LHPrismaticJointNode>(
           LHPrismaticJointDef{{true, -10.0f, 20.0f}, {true, 5.0f, 6.0f}, {1.0f, 2.0f}})},
      {"LHWheelJoint",
       {{"wheelFrequencyHz", 2.0},
        {"wheelDampingRatio", 0.75},
        {"enableWheelMotor", true},
        {"wheelMotorSpeed", 180.0},
        {"wheelMaxMotorForce", 8.0},
        {"axis", "{0, 1}"}},
       defIs<LHWheelJointNode>(LHWheelJointDef{{0.0f, 1.0f}, {2.0f, 0.75f}, {true, 180.0f, 8.0f}})},
      {"LHPulleyJoint",
       {{"groundAnchorA", "{0, -100}"}, {"groundAnchorB", "{5, -90}"}, {"ratio", 1.5}},
       defIs<LHPulleyJointNode>(LHPulleyJointDef{{0.0f, -100.0f}, {5.0f, -90.0f}, 1.5f})},
      {"LHGearJoint",
       {{"jointAUUID", "J1"}, {"jointBUUID", "J2"}, {"gearRatio", 2.0}},
       defIs<LHGearJointNode>(LHGearJointDef{"J1", "J2", 2.0f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto scene = play(pair(joint(c.type, "joint", "UA", "UB", c.keys)));
    ASSERT_TRUE(scene);
    const qw::Node* node = scene->getChildNodeWithName("joint");
    ASSERT_NE(node, nullptr);
    c.expect(*node);
  }
}

// A game scene that decides for itself, whatever the process setting says.
class JointChoosingScene : public LHScene {
 public:
  // Static, so that a test can choose the answer before play() builds the scene, when there is no
  // object to set it on yet.
  static inline bool real = false;
  static JointChoosingScene* create(const std::string& file) {
    return createSceneOfType<JointChoosingScene>(file);
  }
  [[nodiscard]] bool usesRealJoints() const override { return real; }
};

TEST_F(LHJoints, TheScenesOwnSettingDecidesOverTheProcessSetting) {
  for (const bool real : {true, false}) {
    SCOPED_TRACE(real ? "the scene wants real joints" : "the scene wants reports");
    // The process setting is made the opposite of the scene's, so only the scene's own answer can
    // explain the result. If the scene wants real joints, one joint and no report are expected; if
    // not, no joint and one report.
    LHJointsProtocol::setRealJointsEnabled(!real);
    JointChoosingScene::real = real;
    clearLog();
    auto scene = play<JointChoosingScene>(pair(joint("LHRevoluteJoint", "joint", "UA", "UB")));
    ASSERT_TRUE(scene);
    frames(2);
    EXPECT_EQ(scene->getPhysicsWorld()->getJoints().size(), real ? 1u : 0u);
    EXPECT_EQ(count(message("Revolute")), real ? 0u : 1u);
  }
}

TEST_F(LHJoints, NodesWithoutBodiesOrMissingUuidsReportNothing) {
  // Both uuids are found here, but the nodes have no bodies, and that alone keeps the report away.
  auto scene = play(pair(joint("LHRevoluteJoint", "joint", "UA", "UB"), false));
  frames(2);
  EXPECT_EQ(count(message("Revolute")), 0u);

  clearLog();
  // Built with node() because joint() would fill in both uuids. The missing spriteBUUID gives a
  // different message, logged once although two frames are drawn, and not the report on the kind.
  qw::ValueMap half = node("LHRevoluteJoint", "halfJoint", {{"spriteAUUID", "UA"}});
  scene = play(pair(half));
  frames(2);
  EXPECT_EQ(count("WARNING: Joint halfJoint is not connected to a node"), 1u);
  EXPECT_EQ(count(message("Revolute")), 0u);
}

TEST_F(LHJoints, ANodeAddedLaterIsFoundOnTheNextDrawingPass) {
  // No node has the uuid LATER yet, so the joint keeps one end open over these frames without
  // reporting.
  auto scene = play(pair(joint("LHRevoluteJoint", "joint", "UA", "LATER")));
  frames(2);
  EXPECT_EQ(count(message("Revolute")), 0u);
  // The uuid and the body are set before the node joins the tree, so the next pass finds it
  // complete. One frame must then be enough, and the three frames after it must not repeat the
  // report.
  LHNode* later = LHNode::createWithName("later");
  later->setUuid("LATER");
  later->setPhysicsBody(qw::PhysicsBody::createCircle(5), scene.get());
  find(*scene, "world")->addChild(later);
  frames(1);
  EXPECT_EQ(count(message("Revolute")), 1u);
  frames(3);
  EXPECT_EQ(count(message("Revolute")), 1u);
}

TEST_F(LHJoints, AnchorsAreScaledFromTheirNodesAndTakenIntoTheJointsSpace) {
  qw::ValueVector nodes = pair(joint("LHRevoluteJoint", "joint", "UA", "UB",
                                     {{"relativePosA", "{10, 5}"}, {"relativePosB", "{-3, 4}"}}));
  // The map is changed in place inside the vector, before play() writes the level. Only a is
  // scaled, which lets the two anchors show the result with and without a scale.
  nodes[0].getValueMapIfAny()->insert_or_assign("scale", "{2, 1}");
  auto scene = play(nodes);
  auto joints = scene->getChildrenOfType<LHRevoluteJointNode>();
  ASSERT_EQ(joints.size(), 1u);
  LHRevoluteJointNode& j = *joints[0];
  // The file's offset is multiplied by the node's scale and its y is turned upward: {10, 5} times
  // {2, 1} gives {20, 5}, then (20, -5). Node b is unscaled, so {-3, 4} becomes (-3, -4). From a
  // at (100, 400) the first anchor lies at (120, 395) in the world.
  EXPECT_EQ(j.getLocalAnchorA(), qw::Vec2(20, -5));
  EXPECT_EQ(j.getLocalAnchorB(), qw::Vec2(-3, -4));
  const qw::Vec2 worldA = j.convertToWorldSpace(j.getAnchorA());
  EXPECT_NEAR(worldA.x, 120.0f, 1e-3f);
  EXPECT_NEAR(worldA.y, 395.0f, 1e-3f);
  auto gears = play(pair(joint("LHGearJoint", "gear", "UA", "UB", kinds()[6].keys)))
                   ->getChildrenOfType<LHGearJointNode>();
  ASSERT_EQ(gears.size(), 1u);
  EXPECT_TRUE(gears[0]->getJointA());
  EXPECT_TRUE(gears[0]->getJointB());
}

// With real joints a small swing keeps the period of a compound pendulum:
// T = 2π √((r²/2 + L²) / (g L)) for a disc of radius r on an arm of length L.
TEST_F(LHJoints, ARealRevoluteJointSwingsWithThePendulumsPeriod) {
  LHJointsProtocol::setRealJointsEnabled(true);
  const float L = 100, r = 5, g = 980, theta = 0.1f;
  // The bob starts at rest on the circle around the pivot, theta to the right of the bottom: about
  // (209.98, 400.50) for a pivot at (200, 500).
  const float bx = 200 + L * std::sin(theta), by = 500 - L * std::cos(theta);
  auto scene = play({withUuid(bodyNode("pivot", 200, 500, 10, 10, bodyOf(0, 0)), "UA"),
                     withUuid(bodyNode("bob", bx, by, 2 * r, 2 * r, bodyOf(1, 2)), "UB"),
                     joint("LHRevoluteJoint", "pin", "UA", "UB",
                           {{"relativePosB", pointText(-L * std::sin(theta), -L * std::cos(theta))}})},
                    -g);
  ASSERT_EQ(scene->getPhysicsWorld()->getJoints().size(), 1u);
  const qw::Node* bob = find(*scene, "bob");
  std::vector<double> crossings;  // times the bob passes the bottom moving right
  float previous = bob->getPositionX() - 200;
  // Nine seconds at 60 frames each. The period is about 2.01 s and the swing starts at its right
  // end, so rightward crossings come near 1.5, 3.5, 5.5 and 7.5 s: just the four asked for below.
  // A shorter run would have too few.
  for (int frame = 1; frame <= 60 * 9; ++frame) {
    frames(1);
    const float now = bob->getPositionX() - 200;
    // The crossing is interpolated between two frames. With previous -1 and now 3 at frame 91 it
    // is 91 - 3/4 = 90.25 frames, about 1.504 s.
    if (previous < 0 && now >= 0) crossings.push_back((frame - now / (now - previous)) / 60.0);
    previous = now;
    EXPECT_NEAR(bob->getPosition().distance({200, 500}), L, 0.5f);
  }
  ASSERT_GE(crossings.size(), 4u);
  // Four crossings enclose three periods, hence the size less one. The assertion above also keeps
  // this from dividing by zero.
  const double period = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
  // The last factor corrects for the finite swing: 0.1² / 16 adds about 0.06 percent, far inside
  // the allowed one percent.
  const double expected =
      2 * std::numbers::pi * std::sqrt((r * r / 2 + L * L) / (g * L)) * (1 + theta * theta / 16);
  EXPECT_NEAR(period, expected, expected * 0.01);
}

// A wheel on a vertical axis, under gravity that also pulls sideways, stays
// on the axis and settles where its spring carries its weight: g / (2πf)²
// below the anchor.
TEST_F(LHJoints, ARealWheelJointKeepsToItsAxisAndSagsAsItsSpringPredicts) {
  LHJointsProtocol::setRealJointsEnabled(true);
  const float g = 980, f = 2;
  // The anchor {0, 50} points down from the car to (200, 450), where the wheel starts, so the
  // spring begins unloaded and the sag can be measured from 450.
  auto scene = play({withUuid(bodyNode("car", 200, 500, 10, 10, bodyOf(0, 0)), "UA"),
                     withUuid(bodyNode("wheel", 200, 450, 20, 20, bodyOf(1, 2)), "UB"),
                     joint("LHWheelJoint", "axle", "UA", "UB",
                           {{"relativePosA", "{0, 50}"},
                            {"axis", "{0, 1}"},
                            {"wheelFrequencyHz", f},
                            {"wheelDampingRatio", 0.7}})},
                    -g);
  ASSERT_EQ(scene->getPhysicsWorld()->getJoints().size(), 1u);
  // The sideways pull comes on top of the weight. Without it the wheel would stay at x = 200 even
  // with nothing holding it to the axis.
  scene->setGlobalGravity({300, -g});
  const qw::Node* wheel = find(*scene, "wheel");
  // Four seconds give the damped spring time to settle, while x is checked on every frame on the
  // way.
  for (int frame = 0; frame < 240; ++frame) {
    frames(1);
    EXPECT_NEAR(wheel->getPositionX(), 200.0f, 0.2f);
  }
  // For f = 2 omega is about 12.57 and its square about 157.9, so the sag is 980 / 157.9, about
  // 6.2, and the wheel rests near y = 443.8.
  const float omega = 2 * std::numbers::pi_v<float> * f;
  EXPECT_NEAR(wheel->getPositionY(), 450 - g / (omega * omega), 0.15f);
}

// What each real kind must hold while gravity pulls the dynamic node.
TEST_F(LHJoints, EachRealKindHoldsWhatItDefines) {
  struct Case {
    const char* what;
    qw::ValueVector nodes;
    std::function<void(LHScene&)> check;
  };
  const auto a = [](int type = 0) {
    return withUuid(bodyNode("a", 100, 400, 10, 10, bodyOf(0, type)), "UA");
  };
  const auto b = [](float x, float y, float size = 20) {
    return withUuid(bodyNode("b", x, y, size, size, bodyOf(0, 2)), "UB");
  };
  const std::vector<Case> cases{
      {"distance: the anchors stay 100 apart",
       {a(), b(200, 400), joint("LHDistanceJoint", "j", "UA", "UB")},
       [](LHScene& s) {
         // The drop shows that b really swings; a joint that froze it in place would pass the
         // distance check alone.
         EXPECT_LT(find(s, "b")->getPositionY(), 390.0f);
         EXPECT_NEAR(find(s, "b")->getPosition().distance({100, 400}), 100.0f, 1.5f);
       }},
      {"weld: b neither falls nor turns",
       {a(), b(150, 400), joint("LHWeldJoint", "j", "UA", "UB", {{"relativePosA", "{50, 0}"}})},
       [](LHScene& s) {
         EXPECT_NEAR(find(s, "b")->getPositionY(), 400.0f, 0.5f);
         EXPECT_NEAR(find(s, "b")->getRotation(), 0.0f, 0.5f);
       }},
      // Chipmunk stops a groove's end with a small rebound.
      {"prismatic: b slides along x only, between its limits",
       {a(), b(120, 400),
        joint("LHPrismaticJoint", "j", "UA", "UB",
              {{"relativePosA", "{20, 0}"},
               {"axis", "{1, 0}"},
               {"enablePrismaticLimit", true},
               {"lowerTranslation", 0.0},
               {"upperTranslation", 50.0}})},
       [](LHScene& s) {
         // The anchor on a is at x = 120, where b starts, and the limits 0 and 50 allow 120 to
         // 170. One unit more on each side leaves room for the solver and the rebound.
         EXPECT_NEAR(find(s, "b")->getPositionY(), 400.0f, 0.5f);
         EXPECT_GE(find(s, "b")->getPositionX(), 119.0f);
         EXPECT_LE(find(s, "b")->getPositionX(), 171.0f);
         EXPECT_NEAR(find(s, "b")->getRotation(), 0.0f, 0.5f);
       }},
      {"pulley: the heavier side goes down, the rope never grows",
       {withUuid(bodyNode("a", 100, 400, 20, 20, bodyOf(0, 2)), "UA"), b(200, 400, 24),
        joint("LHPulleyJoint", "j", "UA", "UB",
              {{"groundAnchorA", "{0, -100}"}, {"groundAnchorB", "{0, -100}"}, {"ratio", 1.0}})},
       [](LHScene& s) {
         // The ground anchors lie 100 above each node, at (100, 500) and (200, 500), so each side
         // starts 100 long. The larger b must pull its side past 110 and a's below 90, while the
         // sum stays within 1 of the original 200.
         const float lengthA = find(s, "a")->getPosition().distance({100, 500});
         const float lengthB = find(s, "b")->getPosition().distance({200, 500});
         EXPECT_LT(lengthA, 90.0f);
         EXPECT_GT(lengthB, 110.0f);
         EXPECT_LT(lengthA + lengthB, 200.0f + 1.0f);
       }},
      {"gear: b turns twice as fast as a",
       {withUuid(bodyNode("a", 100, 400, 10, 10, bodyOf(0, 2)), "UA"), b(200, 400),
        withUuid(node("LHNode", "c", placed(10, 10)), "UC"),
        withUuid(node("LHNode", "d", placed(20, 10)), "UD"),
        withUuid(joint("LHDistanceJoint", "j1", "UC", "UD"), "J1"),
        withUuid(joint("LHDistanceJoint", "j2", "UC", "UD"), "J2"),
        joint("LHGearJoint", "j", "UA", "UB",
              {{"jointAUUID", "J1"}, {"jointBUUID", "J2"}, {"gearRatio", 2.0}})},
       [](LHScene& s) {
         const float wa = body(s, "a")->getAngularVelocity();
         // Two bodies at rest would satisfy the ratio below as 0 = 0, so a must still be turning.
         EXPECT_GT(std::fabs(wa), 0.01f);
         EXPECT_NEAR(body(s, "b")->getAngularVelocity(), 2 * wa, 0.05f * std::fabs(wa));
       }},
  };
  LHJointsProtocol::setRealJointsEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto scene = play(c.nodes);
    ASSERT_TRUE(scene);
    ASSERT_FALSE(scene->getPhysicsWorld()->getJoints().empty());
    // Gravity does not act along the axis, so b is pushed: at 300 units a second it covers the 50
    // allowed in a sixth of a second and meets the upper limit. These starts are chosen by the
    // first word of the label, so rewording a label drops its push.
    if (std::string(c.what).starts_with("prismatic")) body(*scene, "b")->setVelocity({300, 0});
    if (std::string(c.what).starts_with("gear")) body(*scene, "a")->setAngularVelocity(3);
    frames(60);
    c.check(*scene);
  }
}

TEST_F(LHJoints, RealJointsThatCannotBeBuiltAreRefusedWithAMessage) {
  LHJointsProtocol::setRealJointsEnabled(true);
  // Two static bodies: nothing could move, Chipmunk would abort solving it.
  auto scene = play({withUuid(bodyNode("a", 100, 400, 10, 10, bodyOf(0, 0)), "UA"),
                     withUuid(bodyNode("b", 200, 400, 10, 10, bodyOf(0, 0)), "UB"),
                     joint("LHRevoluteJoint", "stuck", "UA", "UB"),
                     joint("LHPulleyJoint", "noRatio", "UA", "UB", {{"ratio", 0.0}})});
  frames(2);
  // A refused joint must leave nothing behind in the physics world, and the messages name the
  // joint with both its nodes.
  EXPECT_TRUE(scene->getPhysicsWorld()->getJoints().empty());
  EXPECT_TRUE(loggedContaining("joint stuck between a and b cannot be built"));
  EXPECT_TRUE(loggedContaining("joint noRatio between a and b cannot be built"));
}

}  // namespace
