#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace qw {

class PhysicsWorld;

/// The root of what is on screen: sized to the design area, anchored at the
/// bottom-left corner. A scene made with a physics world steps it once a frame
/// while the scene runs.
class Scene : public Node {
 public:
  static Scene* create();
  static Scene* createWithPhysics();
  bool init() override;
  /// init() plus a physics world with the default gravity.
  virtual bool initWithPhysics();

  /// Null for a scene made without physics.
  [[nodiscard]] PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }

  void onEnter() override;
  void onExit() override;

 public:
  Scene();

 protected:
  ~Scene() override;

 private:
  static const std::string kPhysicsStepKey;
  std::unique_ptr<PhysicsWorld> physicsWorld_;
};

}  // namespace qw
