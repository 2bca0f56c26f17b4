#include "engine/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cassert>

namespace qw {
namespace {

// The engine's default shape material.
constexpr cpFloat kDefaultElasticity = 0.5;
constexpr cpFloat kDefaultFriction = 0.5;

cpVect toCp(Vec2 v) { return cpv(static_cast<cpFloat>(v.x), static_cast<cpFloat>(v.y)); }
Vec2 fromCp(cpVect v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

}  // namespace

struct PhysicsBody::Impl {
  cpBody* body = nullptr;
  std::vector<cpShape*> shapes;
};

struct PhysicsWorld::Impl {
  cpSpace* space = nullptr;
};

// --- body ----------------------------------------------------------------------

PhysicsBody::PhysicsBody() : impl_(std::make_unique<Impl>()) {}

PhysicsBody::~PhysicsBody() {
  // The world retains its bodies, so a body dies outside any world.
  assert(world_ == nullptr);
  for (cpShape* shape : impl_->shapes) cpShapeFree(shape);
  if (impl_->body) cpBodyFree(impl_->body);
}

PhysicsBody* PhysicsBody::createStatic() {
  auto* body = new PhysicsBody();
  body->impl_->body = cpBodyNewStatic();
  body->static_ = true;
  body->autorelease();
  return body;
}

PhysicsBody* PhysicsBody::createEdgeSegment(Vec2 from, Vec2 to, float borderWidth) {
  PhysicsBody* body = createStatic();
  body->addSegment(from, to, borderWidth);
  return body;
}

void PhysicsBody::addSegment(Vec2 from, Vec2 to, float radius) {
  cpShape* shape =
      cpSegmentShapeNew(impl_->body, toCp(from), toCp(to), static_cast<cpFloat>(std::max(radius, 0.0f)));
  cpShapeSetElasticity(shape, kDefaultElasticity);
  cpShapeSetFriction(shape, kDefaultFriction);
  impl_->shapes.push_back(shape);
  segments_.push_back({from, to, radius});
  if (world_) cpSpaceAddShape(world_->impl_->space, shape);
}

std::size_t PhysicsBody::getShapeCount() const { return impl_->shapes.size(); }

Vec2 PhysicsBody::getPosition() const { return fromCp(cpBodyGetPosition(impl_->body)); }

void PhysicsBody::setPosition(Vec2 position) {
  cpBodySetPosition(impl_->body, toCp(position));
  // A static body's shapes are indexed once; moving it needs a re-index.
  if (world_ && static_) cpSpaceReindexShapesForBody(world_->impl_->space, impl_->body);
}

void PhysicsBody::removeFromWorld() {
  if (world_) world_->removeBody(this);
}

// --- world ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->space = cpSpaceNew();
  cpSpaceSetGravity(impl_->space, cpv(0.0, static_cast<cpFloat>(kDefaultGravityY)));
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies may outlive the world (their nodes hold them): take them out first.
  for (RefPtr<PhysicsBody>& body : bodies_) {
    for (cpShape* shape : body->impl_->shapes) cpSpaceRemoveShape(impl_->space, shape);
    cpSpaceRemoveBody(impl_->space, body->impl_->body);
    body->world_ = nullptr;
  }
  bodies_.clear();
  cpSpaceFree(impl_->space);
}

Vec2 PhysicsWorld::getGravity() const { return fromCp(cpSpaceGetGravity(impl_->space)); }

void PhysicsWorld::setGravity(Vec2 gravity) { cpSpaceSetGravity(impl_->space, toCp(gravity)); }

void PhysicsWorld::step(float dt) {
  if (!(dt > 0.0f)) return;
  cpSpaceStep(impl_->space, static_cast<cpFloat>(dt));
  simulatedTime_ += dt;
}

bool PhysicsWorld::addBody(PhysicsBody* body) {
  if (!body || body->world_) return false;
  cpSpaceAddBody(impl_->space, body->impl_->body);
  for (cpShape* shape : body->impl_->shapes) cpSpaceAddShape(impl_->space, shape);
  body->world_ = this;
  bodies_.emplace_back(body);
  return true;
}

bool PhysicsWorld::removeBody(PhysicsBody* body) {
  if (!body || body->world_ != this) return false;
  auto it = std::find_if(bodies_.begin(), bodies_.end(),
                         [body](const RefPtr<PhysicsBody>& held) { return held.get() == body; });
  if (it == bodies_.end()) return false;
  for (cpShape* shape : body->impl_->shapes) cpSpaceRemoveShape(impl_->space, shape);
  cpSpaceRemoveBody(impl_->space, body->impl_->body);
  body->world_ = nullptr;
  bodies_.erase(it);  // may release the body: touch it no more
  return true;
}

}  // namespace qw
