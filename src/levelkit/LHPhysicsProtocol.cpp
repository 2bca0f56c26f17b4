#include "levelkit/LHPhysicsProtocol.h"

#include "levelkit/LHAsset.h"
#include "levelkit/LHScene.h"

LHPhysicsProtocol::~LHPhysicsProtocol() { removeBody(); }

void LHPhysicsProtocol::loadPhysicsFromDictionary(LHDictionary dict, LHScene* scene) {
  (void)dict;
  (void)scene;
}

void LHPhysicsProtocol::setPhysicsBody(qw::PhysicsBody* body, LHScene* scene) {
  if (body == body_.get()) return;
  removeBody();
  body_ = body;
  if (body_ && scene && scene->getPhysicsWorld()) scene->getPhysicsWorld()->addBody(body_);
}

void LHPhysicsProtocol::removeBody() {
  if (body_) body_->removeFromWorld();
  body_.reset();
}

LHAsset* LHPhysicsProtocol::assetParent() const {
  const auto* self = dynamic_cast<const qw::Node*>(this);
  for (qw::Node* parent = self ? self->getParent() : nullptr; parent; parent = parent->getParent()) {
    if (auto* asset = dynamic_cast<LHAsset*>(parent)) return asset;
  }
  return nullptr;
}
