/*
 * Blocks moves and scaling while the scene around the layer is loading, and forwards gravity to
 * that scene without storing a copy. The scale setters all end in the two-argument setScale, which
 * holds their loading check.
 */
#include "levelkit/LHGameWorldNode.h"

#include "engine/PhysicsWorld.h"
#include "levelkit/LHScene.h"

bool LHGameWorldNode::sceneIsLoading() const {
  const LHScene* scene = LHScene::findScene(this);
  // Without a scene the layer counts as not loading, so it can be moved freely.
  return scene && scene->isLoading();
}

void LHGameWorldNode::setPosition(const qw::Vec2& position) {
  if (sceneIsLoading()) return;
  qw::Node::setPosition(position);
}

void LHGameWorldNode::setScale(float scale) { setScale(scale, scale); }

void LHGameWorldNode::setScale(float scaleX, float scaleY) {
  if (sceneIsLoading()) return;
  qw::Node::setScale(scaleX, scaleY);
}

void LHGameWorldNode::setScaleX(float scaleX) { setScale(scaleX, getScaleY()); }

void LHGameWorldNode::setScaleY(float scaleY) { setScale(getScaleX(), scaleY); }

qw::Vec2 LHGameWorldNode::getGravity() const {
  const LHScene* scene = LHScene::findScene(this);
  return scene ? scene->getGlobalGravity() : qw::Vec2{};
}

void LHGameWorldNode::setGravity(qw::Vec2 gravity) {
  // Outside a scene the value is dropped.
  if (LHScene* scene = LHScene::findScene(this)) scene->setGlobalGravity(gravity);
}

void LHGameWorldNode::onEnter() {
  qw::Node::onEnter();
  scheduleUpdate();
}

void LHGameWorldNode::update(float dt) { (void)dt; }
