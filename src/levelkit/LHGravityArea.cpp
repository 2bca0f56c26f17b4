/*
 * Turns a level entry into an area that pushes physics bodies each time it is visited. Loading
 * folds the level's scale into the content size, which globalRect and the radial radius then use
 * directly. applyPushes asks the physics world for the bodies in that rectangle and gives each
 * dynamic one an impulse.
 */
#include "levelkit/LHGravityArea.h"

#include <cmath>

#include "engine/PhysicsWorld.h"
#include "levelkit/LHScene.h"

LHGravityArea* LHGravityArea::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHGravityArea>(dict, parent);
}

bool LHGravityArea::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  loadGenericInfoFromDictionary(dict);
  if (parent) parent->addChild(this);
  loadTransformationInfoFromDictionary(dict);
  // The scale goes into the content size instead: size 100 x 50 with scale (2, 1) becomes 200 x
  // 50. Leaving the node scaled as well would count it twice.
  setScale(1.0f, 1.0f);
  const qw::Size size = dict.sizeForKey("size");
  const qw::Vec2 scale = dict.pointForKey("scale");
  setContentSize({size.width * scale.x, size.height * scale.y});
  direction_ = dict.pointForKey("direction");
  force_ = dict.floatForKey("force");
  radial_ = dict.intForKey("type") == 1;
  loadChildrenFromDictionary(dict);
  return true;
}

qw::Rect LHGravityArea::globalRect() const {
  const qw::Vec2 c = convertToWorldSpace(getAnchorPointInPoints());
  const qw::Size size = getContentSize();
  return {c.x - size.width * 0.5f, c.y - size.height * 0.5f, size.width, size.height};
}

void LHGravityArea::applyPushes() {
  LHScene* scene = LHScene::findScene(this);
  qw::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
  if (!world || world->getBodies().empty()) return;
  const std::vector<qw::PhysicsBody*> bodies = world->queryRect(globalRect());
  if (bodies.empty()) return;
  const qw::Vec2 centre = convertToWorldSpace(getAnchorPointInPoints());
  const float r = getContentSize().width * 0.5f;
  for (qw::PhysicsBody* body : bodies) {
    if (!body->isDynamic()) continue;
    if (!radial_) {
      // A directional push is the same wherever the body is in the area.
      body->applyImpulse(direction_ * force_);
      continue;
    }
    const qw::Node* node = body->getNode();
    const qw::Vec2 b = node ? node->convertToWorldSpace(node->getAnchorPointInPoints()) : body->getPosition();
    const float d = centre.distance(b);
    // Bodies in the corners of the rectangle can lie beyond the radius. As d is not negative,
    // passing this test also means r is above zero, so the division below is sound.
    if (!(d < r)) continue;
    // With force 10, r 50 and d 20 this is -10 * 30 / 50 = -6, a pull towards the centre that
    // weakens to nothing at the radius.
    const float strength = -force_ * (r - d) / r;
    const float angle = std::atan2(b.y - centre.y, b.x - centre.x);
    body->applyImpulse({std::cos(angle) * strength, std::sin(angle) * strength});
  }
}

void LHGravityArea::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  applyPushes();
  qw::Node::visit(renderer, parentToWorld);
}
