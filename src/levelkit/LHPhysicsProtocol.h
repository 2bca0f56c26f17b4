#pragma once
// The physics body a kit node may carry.
//
// [X] holding a body, adding it to the scene's world, removing it (also when
//     the node is destroyed)
// [X] assetParent
// [ ] building bodies from "nodePhysics" (boxes, circles, polygons, chains,
//     filters, damping): not yet, loadPhysicsFromDictionary does nothing

#include "engine/PhysicsWorld.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"

class LHAsset;
class LHScene;

class LHPhysicsProtocol {
 public:
  virtual ~LHPhysicsProtocol();

  virtual void loadPhysicsFromDictionary(LHDictionary dict, LHScene* scene);
  // Gives the node `body` and adds it to the scene's physics world; a body the
  // node already had leaves its world first.
  void setPhysicsBody(qw::PhysicsBody* body, LHScene* scene);
  [[nodiscard]] qw::PhysicsBody* getPhysicsBody() const { return body_.get(); }
  // Takes the body out of its physics world and forgets it.
  void removeBody();
  // The nearest LHAsset among the node's ancestors, or none.
  [[nodiscard]] LHAsset* assetParent() const;

  // Per-frame hook of the drawing pass; the engine moves bodies and nodes together.
  virtual void visitPhysicsProtocol() {}

 protected:
  LHPhysicsProtocol() = default;

 private:
  qw::RefPtr<qw::PhysicsBody> body_;
};
