#pragma once
// The physics body a kit node may carry, built from its "nodePhysics"
// dictionary: boxes, circles, the triangles or outline of a textured shape,
// the line of a bezier curve, polygons from fixture lists.
//
// Geometry that Chipmunk cannot take (sizes and radii that are not positive,
// non-finite numbers, fixtures that are not convex polygons of positive area,
// curves of fewer than two points) is refused here with a message, before
// the world sees it. The world keeps node and body in step (PhysicsWorld.h).

#include "engine/PhysicsWorld.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"

class LHAsset;
class LHScene;

class LHPhysicsProtocol {
 public:
  virtual ~LHPhysicsProtocol();

  // Builds the body and adds it to the scene's world; nothing when dict is none.
  virtual void loadPhysicsFromDictionary(LHDictionary dict, LHScene* scene);
  // Gives the node `body`, bound to it, and adds it to the scene's physics
  // world; a body the node already had leaves its world first.
  void setPhysicsBody(qw::PhysicsBody* body, LHScene* scene);
  [[nodiscard]] qw::PhysicsBody* getPhysicsBody() const { return body_.get(); }
  // Takes the body out of its physics world and forgets it.
  void removeBody();
  // The nearest LHAsset among the node's ancestors, or none.
  [[nodiscard]] LHAsset* assetParent() const;

  // Per-frame hooks of the drawing pass: nothing to do, the physics world
  // moves bodies and nodes together around its step.
  virtual void visitPhysicsProtocol() {}
  virtual void updatePhysicsTransform() {}
  virtual void updatePhysicsScale() {}
  virtual void shouldRemoveBody() {}

 protected:
  LHPhysicsProtocol() = default;

 private:
  qw::RefPtr<qw::PhysicsBody> body_;
};
