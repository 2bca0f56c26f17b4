#pragma once
// The physics world of a scene, over Chipmunk 2D (types only in the .cpp).
//
// One space per world, gravity in points per second squared, stepped by the
// owning scene once a frame with the frame's dt. Bodies and joints are
// reference counted: the world retains what it holds; a body or joint removes
// itself when asked, a world that goes first detaches them, so neither side
// can dangle. A body leaving its world takes its joints out with it (Chipmunk
// would step a joint whose body is gone).
//
// Every input is checked before Chipmunk sees it, because Chipmunk aborts the
// process on misuse: non-finite numbers, polygons of zero area or that are not
// convex, circles without a positive radius, joints between a body and itself,
// between bodies of different worlds or between two bodies that never move.
// A refused call answers false or null and changes nothing.
//
// A body may be bound to a scene-graph node. Before each step a node that was
// moved or turned since the last step moves its body there; after the step a
// simulated body moves its node (position of the node's anchor point and
// rotation, taken into the node's parent space).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace qw {

class Node;
class PhysicsWorld;

enum class PhysicsBodyType : uint8_t { Static, Kinematic, Dynamic };

// Surface and mass of a shape. Density is mass per square point.
struct PhysicsMaterial {
  float density = 0.1f;
  float restitution = 0.5f;
  float friction = 0.5f;
};
inline constexpr PhysicsMaterial kPhysicsMaterialDefault{};

// Two shapes collide when each one's category meets the other's mask.
struct PhysicsFilter {
  uint32_t category = 0xFFFFFFFFu;
  uint32_t mask = 0xFFFFFFFFu;
};

// Whether every coordinate is finite and the points form a convex polygon of
// positive area (either winding, no three consecutive points on a line).
[[nodiscard]] bool isConvexPolygon(std::span<const Vec2> points);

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
  // A dynamic body without shapes: it is given a unit mass until shapes bring theirs.
  [[nodiscard]] static PhysicsBody* createDynamic();
  // A static body holding one edge segment: the default material,
  // `borderWidth` as the segment's radius.
  [[nodiscard]] static PhysicsBody* createEdgeSegment(Vec2 from, Vec2 to, float borderWidth = 1.0f);
  // Dynamic bodies of one shape centred on the body; null for bad sizes.
  [[nodiscard]] static PhysicsBody* createBox(Size size, const PhysicsMaterial& material = {});
  [[nodiscard]] static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {});

  // Shapes in the body's space. Each answers false, adding nothing, for bad geometry.
  bool addSegment(Vec2 from, Vec2 to, float radius, const PhysicsMaterial& material = {});
  bool addBox(Size size, Vec2 offset = {}, const PhysicsMaterial& material = {});
  bool addCircle(float radius, Vec2 offset = {}, const PhysicsMaterial& material = {});
  bool addPolygon(std::span<const Vec2> points, const PhysicsMaterial& material = {});
  [[nodiscard]] const std::vector<Segment>& getSegments() const { return segments_; }
  [[nodiscard]] std::size_t getShapeCount() const;

  [[nodiscard]] PhysicsBodyType getType() const { return type_; }
  void setType(PhysicsBodyType type);
  [[nodiscard]] bool isStatic() const { return type_ == PhysicsBodyType::Static; }
  [[nodiscard]] bool isDynamic() const { return type_ == PhysicsBodyType::Dynamic; }

  [[nodiscard]] Vec2 getPosition() const;
  void setPosition(Vec2 position);       // non-finite: ignored
  [[nodiscard]] float getAngle() const;  // radians, counter-clockwise
  void setAngle(float radians);
  [[nodiscard]] Vec2 getVelocity() const;
  void setVelocity(Vec2 velocity);
  [[nodiscard]] float getAngularVelocity() const;
  void setAngularVelocity(float radiansPerSecond);
  [[nodiscard]] float getMass() const;
  [[nodiscard]] float getMoment() const;
  void applyImpulse(Vec2 impulse);  // at the centre of gravity
  void applyForce(Vec2 force);

  // Applied to every shape, present and later.
  void setFilter(PhysicsFilter filter);
  [[nodiscard]] PhysicsFilter getFilter() const { return filter_; }
  void setSensor(bool sensor);
  [[nodiscard]] bool isSensor() const { return sensor_; }

  // Rotation off: an infinite moment, so nothing turns the body.
  void setRotationEnabled(bool enabled);
  [[nodiscard]] bool isRotationEnabled() const { return rotationEnabled_; }
  // A fast body that must not pass through thin ones in one step. Chipmunk
  // has no swept collision: a world holding a moving bullet steps in as many
  // parts as keep each bullet's move per part within half its smallest side.
  void setBullet(bool bullet) { bullet_ = bullet; }
  [[nodiscard]] bool isBullet() const { return bullet_; }
  // Multiplies the world's gravity for this body (0: no gravity).
  void setGravityScale(float scale);
  [[nodiscard]] float getGravityScale() const { return gravityScale_; }
  // Per-second damping of velocity and spin (v' = -damping * v).
  void setLinearDamping(float damping);
  void setAngularDamping(float damping);
  [[nodiscard]] float getLinearDamping() const { return linearDamping_; }
  [[nodiscard]] float getAngularDamping() const { return angularDamping_; }

  // The node the body moves and follows (not owned; the node unbinds itself
  // before it goes).
  void bindNode(Node* node);
  [[nodiscard]] Node* getNode() const { return node_; }
  // Moves the body to its node now instead of before the next step.
  void syncFromNode();

  // The world holding the body, or null.
  [[nodiscard]] PhysicsWorld* getWorld() const { return world_; }
  // Leaves its world, if any.
  void removeFromWorld();

  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

 private:
  friend class PhysicsWorld;
  friend class PhysicsJoint;
  struct Impl;

  PhysicsBody();
  ~PhysicsBody() override;
  bool addShape(void* shape, const PhysicsMaterial& material);
  void refreshMass();
  void pullToNode(const AffineTransform* worldToParent, float parentAngle);

  std::unique_ptr<Impl> impl_;
  std::vector<Segment> segments_;
  PhysicsWorld* world_ = nullptr;  // not owned; the world clears it when either goes
  Node* node_ = nullptr;           // not owned
  Vec2 syncedPosition_;            // the node's values the body last agreed with
  float syncedRotation_ = 0.0f;
  bool synced_ = false;
  PhysicsBodyType type_ = PhysicsBodyType::Static;
  PhysicsFilter filter_;
  bool sensor_ = false;
  bool rotationEnabled_ = true;
  bool bullet_ = false;
  float gravityScale_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.0f;
};

// A constraint between two bodies, made of one or more Chipmunk constraints.
// Anchors are in each body's own space. Every creator answers null for bad
// input (see the top of this file); the joint acts once added to the world
// holding both bodies.
class PhysicsJoint : public Ref {
 public:
  // Keeps the anchors between min and max apart (0 <= min <= max).
  [[nodiscard]] static PhysicsJoint* createLimit(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                                 float min, float max);
  // Holds the anchors at their current distance: rigidly when frequency is 0,
  // else as a spring of that frequency (Hz) and damping ratio.
  [[nodiscard]] static PhysicsJoint* createDistance(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA,
                                                    Vec2 anchorB, float frequency, float dampingRatio);
  // Pins the anchors together; optionally limits the relative angle (radians)
  // and drives it at a rate (radians per second) with a torque bound.
  struct RevoluteOptions {
    bool limit = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    bool motor = false;
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
  };
  [[nodiscard]] static PhysicsJoint* createRevolute(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA,
                                                    Vec2 anchorB, const RevoluteOptions& options);
  // B's anchor slides along the axis (A's space, any length) through A's
  // anchor between lower and upper; the bodies keep their relative angle.
  [[nodiscard]] static PhysicsJoint* createPrismatic(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA,
                                                     Vec2 anchorB, Vec2 axis, float lower, float upper);
  // B's anchor slides along the axis through A's anchor held by a spring of
  // that frequency and damping ratio; B turns freely, optionally driven.
  struct WheelOptions {
    float frequency = 2.0f;
    float dampingRatio = 0.7f;
    float travel = 1000.0f;  // half length of the groove
    bool motor = false;
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
  };
  [[nodiscard]] static PhysicsJoint* createWheel(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                                 Vec2 axis, const WheelOptions& options);
  // Pins the anchors and the relative angle (a spring of that frequency when
  // frequency > 0).
  [[nodiscard]] static PhysicsJoint* createWeld(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                                float frequency, float dampingRatio);
  // A rope over two fixed points (world space): |groundA - anchor A| +
  // ratio × |groundB - anchor B| never exceeds its value at creation.
  [[nodiscard]] static PhysicsJoint* createPulley(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                                  Vec2 groundA, Vec2 groundB, float ratio);
  // Angle of B = ratio × angle of A + phase (the phase taken at creation).
  [[nodiscard]] static PhysicsJoint* createGear(PhysicsBody* a, PhysicsBody* b, float ratio);

  [[nodiscard]] PhysicsBody* getBodyA() const { return bodyA_.get(); }
  [[nodiscard]] PhysicsBody* getBodyB() const { return bodyB_.get(); }
  [[nodiscard]] std::size_t getPartCount() const;
  void setCollideConnected(bool collide);
  // Limit joints only: the bounds in force.
  [[nodiscard]] float getMin() const;
  [[nodiscard]] float getMax() const;
  [[nodiscard]] PhysicsWorld* getWorld() const { return world_; }
  void removeFromWorld();

  PhysicsJoint(const PhysicsJoint&) = delete;
  PhysicsJoint& operator=(const PhysicsJoint&) = delete;

 private:
  friend class PhysicsWorld;
  struct Impl;

  PhysicsJoint(PhysicsBody* a, PhysicsBody* b);
  ~PhysicsJoint() override;
  // Common checks of every creator.
  [[nodiscard]] static bool acceptable(PhysicsBody* a, PhysicsBody* b, std::initializer_list<Vec2> points);

  std::unique_ptr<Impl> impl_;
  RefPtr<PhysicsBody> bodyA_;
  RefPtr<PhysicsBody> bodyB_;
  PhysicsWorld* world_ = nullptr;
};

class PhysicsWorld {
 public:
  static constexpr float kDefaultGravityY = -98.0f;  // points/s², a light pull as in common 2D engines

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  [[nodiscard]] Vec2 getGravity() const;
  void setGravity(Vec2 gravity);  // non-finite: ignored

  // Advances the simulation by dt seconds (nothing for dt <= 0 or non-finite),
  // with the node syncing around it; in parts when bullets move (see setBullet).
  void step(float dt);
  // The parts the next step of dt seconds takes (1 without moving bullets,
  // at most kMaxSubsteps).
  [[nodiscard]] int substepsFor(float dt) const;
  static constexpr int kMaxSubsteps = 16;
  // Chipmunk's step alone (benchmarks compare the two).
  void stepSpaceOnly(float dt);
  [[nodiscard]] double getSimulatedTime() const { return simulatedTime_; }

  // Retains the body and adds it with its shapes. Answers false, and changes
  // nothing, for a null body or one already in a world (this one included).
  bool addBody(PhysicsBody* body);
  // Answers false when the body is not in this world.
  bool removeBody(PhysicsBody* body);
  [[nodiscard]] const std::vector<RefPtr<PhysicsBody>>& getBodies() const { return bodies_; }

  // Both bodies must be in this world and the joint in none.
  bool addJoint(PhysicsJoint* joint);
  bool removeJoint(PhysicsJoint* joint);
  [[nodiscard]] const std::vector<RefPtr<PhysicsJoint>>& getJoints() const { return joints_; }

  // The body of every shape whose bounding box touches the rectangle (world
  // space), once per shape, sensors included. Queries first move bodies to
  // nodes moved since the last step.
  [[nodiscard]] std::vector<PhysicsBody*> queryRect(const Rect& rect);
  // The bodies with a shape containing the point.
  [[nodiscard]] std::vector<PhysicsBody*> queryPoint(Vec2 point);
  // Moves every body whose node was moved or turned since they last agreed.
  void syncBodiesFromNodes();
  // Moves the node of every awake body that is not static to its body.
  void syncNodesFromBodies();

 private:
  friend class PhysicsBody;
  friend class PhysicsJoint;
  struct Impl;

  std::unique_ptr<Impl> impl_;
  std::vector<RefPtr<PhysicsBody>> bodies_;
  std::vector<RefPtr<PhysicsJoint>> joints_;
  double simulatedTime_ = 0.0;
};

}  // namespace qw
