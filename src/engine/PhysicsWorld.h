#pragma once
// The physics world of a scene, over Chipmunk 2D (types only in the .cpp).
//
// [X] one space per world, gravity in points per second squared, stepped by the
//     owning scene once a frame with the frame's dt
// [X] bodies are reference counted: the world retains every body it holds; a
//     body removes itself when asked, a world that goes first detaches its
//     bodies, so neither side can dangle
// [X] static bodies with edge segments (level boundaries)
// [X] misuse is refused before it reaches Chipmunk (whose debug build aborts):
//     a body is in at most one world, added once, removed only from its own
// [ ] dynamic bodies, circles, boxes, polygons, collision filters, joints and
//     queries: not yet

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace qw {

class PhysicsWorld;

// One rigid body and its shapes, in or out of a world.
class PhysicsBody : public Ref {
 public:
  // Edge segment of a body, in the body's space.
  struct Segment {
    Vec2 from;
    Vec2 to;
    float radius = 0.0f;
  };

  // A body that never moves (infinite mass), at the origin.
  [[nodiscard]] static PhysicsBody* createStatic();
  // A static body holding one edge segment: the engine's default material,
  // `borderWidth` as the segment's radius.
  [[nodiscard]] static PhysicsBody* createEdgeSegment(Vec2 from, Vec2 to, float borderWidth = 1.0f);

  void addSegment(Vec2 from, Vec2 to, float radius);
  [[nodiscard]] const std::vector<Segment>& getSegments() const { return segments_; }
  [[nodiscard]] std::size_t getShapeCount() const;

  [[nodiscard]] bool isStatic() const { return static_; }
  [[nodiscard]] Vec2 getPosition() const;
  void setPosition(Vec2 position);

  // The world holding the body, or null.
  [[nodiscard]] PhysicsWorld* getWorld() const { return world_; }
  // Leaves its world, if any.
  void removeFromWorld();

  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

 private:
  friend class PhysicsWorld;
  struct Impl;

  PhysicsBody();
  ~PhysicsBody() override;

  std::unique_ptr<Impl> impl_;
  std::vector<Segment> segments_;
  PhysicsWorld* world_ = nullptr;  // not owned; the world clears it when either goes
  bool static_ = true;
};

class PhysicsWorld {
 public:
  static constexpr float kDefaultGravityY = -98.0f;  // points/s², a light pull as in common 2D engines

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  [[nodiscard]] Vec2 getGravity() const;
  void setGravity(Vec2 gravity);

  // Advances the simulation by dt seconds (nothing for dt <= 0).
  void step(float dt);
  [[nodiscard]] double getSimulatedTime() const { return simulatedTime_; }

  // Retains the body and adds it with its shapes. Answers false, and changes
  // nothing, for a null body or one already in a world (this one included).
  bool addBody(PhysicsBody* body);
  // Answers false when the body is not in this world.
  bool removeBody(PhysicsBody* body);
  [[nodiscard]] const std::vector<RefPtr<PhysicsBody>>& getBodies() const { return bodies_; }

 private:
  friend class PhysicsBody;
  struct Impl;

  std::unique_ptr<Impl> impl_;
  std::vector<RefPtr<PhysicsBody>> bodies_;
  double simulatedTime_ = 0.0;
};

}  // namespace qw
