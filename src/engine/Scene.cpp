#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/PhysicsWorld.h"

namespace qw {

const std::string Scene::kPhysicsStepKey = "qw.Scene.physicsStep";

Scene::Scene() = default;
Scene::~Scene() = default;

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene* Scene::createWithPhysics() {
  auto* scene = new Scene();
  if (scene->initWithPhysics()) {
    scene->autorelease();
    return scene;
  }
  scene->release();
  return nullptr;
}

bool Scene::init() {
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

bool Scene::initWithPhysics() {
  if (!Scene::init()) return false;
  if (!physicsWorld_) physicsWorld_ = std::make_unique<PhysicsWorld>();
  return true;
}

void Scene::onEnter() {
  Node::onEnter();
  if (physicsWorld_ && !isScheduled(kPhysicsStepKey)) {
    schedule([this](float dt) { physicsWorld_->step(dt); }, 0.0f, kPhysicsStepKey);
  }
}

void Scene::onExit() {
  unschedule(kPhysicsStepKey);
  Node::onExit();
}

}  // namespace qw
