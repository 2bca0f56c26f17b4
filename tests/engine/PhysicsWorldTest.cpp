/*
 * Checks that a physics world holds its bodies, refuses one that already belongs to a world, and
 * moves its clock only for positive steps. The later tests drive it through the director: a
 * scene's world is made when first asked for and is stepped once a frame while the scene runs.
 * Their fixture resets the shared director around each test and fixes the frame at 1/60 s, so
 * elapsed time follows from the number of frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Director.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"

namespace qw {
namespace {

TEST(PhysicsWorld, StartsWithDownwardGravityAndKeepsWhatIsSet) {
  PhysicsWorld world;
  EXPECT_EQ(world.getGravity(), Vec2(0.0f, PhysicsWorld::kDefaultGravityY));
  world.setGravity({3.0f, -40.0f});
  EXPECT_EQ(world.getGravity(), Vec2(3.0f, -40.0f));
}

TEST(PhysicsWorld, RefusesToAddABodyTwiceOrToTwoWorlds) {
  PhysicsWorld first;
  PhysicsWorld second;
  RefPtr<PhysicsBody> body = PhysicsBody::createEdgeSegment({0, 0}, {10, 0});
  EXPECT_TRUE(first.addBody(body));
  EXPECT_FALSE(first.addBody(body));
  EXPECT_FALSE(second.addBody(body));
  EXPECT_FALSE(first.addBody(nullptr));
  EXPECT_EQ(body->getWorld(), &first);
  EXPECT_EQ(first.getBodies().size(), 1u);
  EXPECT_TRUE(second.getBodies().empty());

  // A world that does not hold the body refuses to remove it and leaves it where it is, so the
  // removal from first still succeeds.
  EXPECT_FALSE(second.removeBody(body));
  EXPECT_TRUE(first.removeBody(body));
  EXPECT_FALSE(first.removeBody(body));
  EXPECT_EQ(body->getWorld(), nullptr);
  EXPECT_TRUE(second.addBody(body));
}

TEST(PhysicsWorld, HoldsItsBodiesAliveAndDetachesThemWhenItGoes) {
  WeakPtr<PhysicsBody> weak;
  RefPtr<PhysicsBody> kept;
  {
    PhysicsWorld world;
    {
      // Emptying the pool before and after leaves no autoreleased reference to the body, so only
      // the world can be keeping it alive when weak is tested.
      AutoreleasePool::getInstance().clear();
      PhysicsBody* body = PhysicsBody::createEdgeSegment({0, 0}, {0, 5}, 2.0f);
      world.addBody(body);
      weak = body;
      AutoreleasePool::getInstance().clear();
    }
    ASSERT_TRUE(weak);  // the world's reference
    // A second reference lets the body outlive the world, so that its link to the world can be
    // read afterwards.
    kept = weak.get();
    world.step(1.0f / 60.0f);
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->getWorld(), nullptr);
  kept->removeFromWorld();  // no world: nothing to do
  ASSERT_EQ(kept->getSegments().size(), 1u);
  EXPECT_EQ(kept->getSegments()[0].to, Vec2(0, 5));
  EXPECT_FLOAT_EQ(kept->getSegments()[0].radius, 2.0f);
  EXPECT_TRUE(kept->isStatic());
}

TEST(PhysicsWorld, ShapesAddedLaterJoinTheSpaceOfTheirBody) {
  PhysicsWorld world;
  RefPtr<PhysicsBody> body = PhysicsBody::createStatic();
  world.addBody(body);
  // The body is already in the world, so the new segment has to enter the space at once, or the
  // removal below would meet a shape the space lacks.
  body->addSegment({0, 0}, {1, 1}, 1.0f);
  body->setPosition({4, 5});
  EXPECT_EQ(body->getShapeCount(), 1u);
  EXPECT_EQ(body->getPosition(), Vec2(4, 5));
  EXPECT_TRUE(world.removeBody(body));  // Chipmunk would abort on a shape it does not hold
}

TEST(PhysicsWorld, IgnoresStepsThatDoNotMoveTimeForward) {
  PhysicsWorld world;
  world.step(0.0f);
  world.step(-1.0f);
  EXPECT_EQ(world.getSimulatedTime(), 0.0);
  world.step(0.5f);
  EXPECT_DOUBLE_EQ(world.getSimulatedTime(), 0.5);
}

class ScenePhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& director = Director::getInstance();
    director.reset();
    director.setFixedTimeStep(true);
    director.setAnimationInterval(1.0 / 60.0);
  }
  void TearDown() override { Director::getInstance().reset(); }
};

TEST_F(ScenePhysics, AScenesWorldStepsOnceAFrameOnlyWhileItRuns) {
  RefPtr<Scene> plain = Scene::create();
  EXPECT_EQ(plain->getPhysicsWorld(), nullptr);

  RefPtr<Scene> scene = Scene::createWithPhysics();
  ASSERT_NE(scene->getPhysicsWorld(), nullptr);
  Director& director = Director::getInstance();
  director.runWithScene(scene);
  director.stepFrames(30);
  // The scene enters in the first frame; its step starts with the next one.
  const double afterThirty = scene->getPhysicsWorld()->getSimulatedTime();
  EXPECT_NEAR(afterThirty, 29.0 / 60.0, 1.5 / 60.0);
  director.stepFrames(60);
  // Taking the difference drops the late start: 60 frames of 1/60 s make 1 s.
  EXPECT_NEAR(scene->getPhysicsWorld()->getSimulatedTime() - afterThirty, 1.0, 1e-5);

  director.replaceScene(Scene::create());
  // Two frames let the change of scene take effect before the time is noted; the RefPtr keeps the
  // replaced scene and its world readable.
  director.stepFrames(2);
  const double stopped = scene->getPhysicsWorld()->getSimulatedTime();
  director.stepFrames(10);
  EXPECT_EQ(scene->getPhysicsWorld()->getSimulatedTime(), stopped);
}

TEST_F(ScenePhysics, AWorldFirstAskedForWhileTheSceneRunsStepsFromThen) {
  RefPtr<Scene> scene = Scene::createWithPhysics();
  ASSERT_TRUE(scene->hasPhysics());
  EXPECT_EQ(scene->findPhysicsWorld(), nullptr);
  Director& director = Director::getInstance();
  director.runWithScene(scene);
  director.stepFrames(10);
  EXPECT_EQ(scene->findPhysicsWorld(), nullptr);
  // This first request creates the world after ten frames have run, so its clock reads 60/60 at
  // the end and not 70/60.
  PhysicsWorld* world = scene->getPhysicsWorld();
  ASSERT_NE(world, nullptr);
  director.stepFrames(60);
  EXPECT_NEAR(world->getSimulatedTime(), 1.0, 1e-5);
}

}  // namespace
}  // namespace qw
