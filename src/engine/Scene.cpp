/*
 * Sets up a window-sized root node and, for scenes created with physics, a world built on first
 * request. Initialisation only sets a flag; getPhysicsWorld() does the building, and a callback
 * scheduled in onEnter() and removed in onExit() steps the world.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/PhysicsWorld.h"

namespace qw {

const std::string Scene::kPhysicsStepKey = "qw.Scene.physicsStep";

Scene::Scene() = default;
Scene::~Scene() = default;

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene* Scene::createWithPhysics() {
  return createAutoreleasedWith<Scene>([&](Scene& scene) { return scene.initWithPhysics(); });
}

bool Scene::init() {
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

bool Scene::initWithPhysics() {
  if (!Scene::init()) return false;
  physicsEnabled_ = true;
  return true;
}

PhysicsWorld* Scene::getPhysicsWorld() const {
  if (!physicsWorld_ && physicsEnabled_) {
    physicsWorld_ = std::make_unique<PhysicsWorld>();
    // The member is set before this hook runs, so a hook calling getPhysicsWorld() gets this
    // world, not a second one.
    const_cast<Scene*>(this)->didCreatePhysicsWorld(*physicsWorld_);
  }
  return physicsWorld_.get();
}

void Scene::onEnter() {
  Node::onEnter();
  // Scheduled even before the world exists: it may be made while the scene runs.
  if (physicsEnabled_ && !isScheduled(kPhysicsStepKey)) {
    schedule(
        [this](float dt) {
          // Reads the member because getPhysicsWorld() would build the world on the first tick.
          if (physicsWorld_) physicsWorld_->step(dt);
        },
        0.0f, kPhysicsStepKey);
  }
}

void Scene::onExit() {
  unschedule(kPhysicsStepKey);
  Node::onExit();
}

}  // namespace qw
