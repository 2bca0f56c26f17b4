#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace qw {

class PhysicsWorld;

/// The root of what is on screen: sized to the design area, anchored at the
/// bottom-left corner. A scene made with physics steps its world once a frame
/// while the scene runs; the world (a Chipmunk space) is made on first use, so
/// a screen without bodies never pays for one.
class Scene : public Node {
 public:
  static Scene* create();
  static Scene* createWithPhysics();
  bool init() override;
  /// init() plus physics: a world with the default gravity, made when first asked for.
  virtual bool initWithPhysics();

  /// The scene's world, made on the first call; null for a scene made without physics.
  [[nodiscard]] PhysicsWorld* getPhysicsWorld() const;
  /// The world if one has been made, without making it.
  [[nodiscard]] PhysicsWorld* findPhysicsWorld() const { return physicsWorld_.get(); }
  [[nodiscard]] bool hasPhysics() const { return physicsEnabled_; }

  void onEnter() override;
  void onExit() override;

 public:
  Scene();

 protected:
  ~Scene() override;
  /// Called once, right after the world is made (set its gravity, say).
  virtual void didCreatePhysicsWorld(PhysicsWorld& world) { (void)world; }

 private:
  static const std::string kPhysicsStepKey;
  // Made by the first getPhysicsWorld(), const or not: it is the scene's
  // state either way, only its cost is deferred.
  mutable std::unique_ptr<PhysicsWorld> physicsWorld_;
  bool physicsEnabled_ = false;
};

}  // namespace qw
