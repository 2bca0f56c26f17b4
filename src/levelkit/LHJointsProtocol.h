#pragma once
// What joint and rope nodes share: the two nodes they connect (found by uuid
// once the tree exists), the anchors on them, and the engine joint.
//
// By default the seven rigid kinds only report, at late loading, that the
// physics engine does not support them; with real joints (the scene's
// usesRealJoints, by default the process setting below, which the level
// viewer's --real-joints turns on) each builds its Chipmunk constraints
// instead. Ropes always build theirs.
//
// Anchors: "relativePosA" is measured from node A's anchor point, y downward,
// unscaled; the local anchor is (x × scale x, −y × scale y) of node A, which
// is also the point in A's body (a body sits at its node's anchor point with
// the node's rotation).

#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/PhysicsWorld.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"
#include "levelkit/LHNodeProtocol.h"

class LHJointsProtocol {
 public:
  virtual ~LHJointsProtocol();

  // Off by default: joints report instead of acting.
  static void setRealJointsEnabled(bool enabled);
  [[nodiscard]] static bool realJointsEnabled();

  // What every joint and rope node loads first: its generic and placement
  // keys, its attachment to `parent`, then the joint keys below.
  bool loadJointNodeFromDictionary(LHDictionary dict, qw::Node* parent);
  void loadJointInfoFromDictionary(LHDictionary dict);
  void findConnectedNodes();
  [[nodiscard]] qw::Node* getNodeA() const { return nodeA_.get(); }
  [[nodiscard]] qw::Node* getNodeB() const { return nodeB_.get(); }
  [[nodiscard]] qw::Vec2 getLocalAnchorA() const { return localAnchor(nodeA_.get(), relativePositionA_); }
  [[nodiscard]] qw::Vec2 getLocalAnchorB() const { return localAnchor(nodeB_.get(), relativePositionB_); }
  // The anchors in the joint node's space.
  [[nodiscard]] qw::Vec2 getAnchorA() const { return anchorInJointSpace(nodeA_.get(), getLocalAnchorA()); }
  [[nodiscard]] qw::Vec2 getAnchorB() const { return anchorInJointSpace(nodeB_.get(), getLocalAnchorB()); }
  [[nodiscard]] bool getCollideConnected() const { return collideConnected_; }
  [[nodiscard]] const std::string& getNodeAUUID() const { return nodeAUUID_; }
  [[nodiscard]] const std::string& getNodeBUUID() const { return nodeBUUID_; }
  void setJoint(qw::PhysicsJoint* joint) { joint_ = joint; }
  [[nodiscard]] qw::PhysicsJoint* getJoint() const { return joint_.get(); }
  // Takes the engine joint out of its world and forgets it.
  void removeJoint();
  virtual void shouldRemoveJoint() { removeJoint(); }

  // The physics body of a kit node, or none.
  [[nodiscard]] static qw::PhysicsBody* bodyOf(const qw::Node* node);

 protected:
  LHJointsProtocol() = default;
  // The node carrying this protocol; the kit's own kinds answer without a cast.
  [[nodiscard]] virtual qw::Node* jointEngineNode() const;
  // A kit node of the joint's parent with that uuid, else of the whole scene.
  [[nodiscard]] qw::Node* findNodeWithUUID(const std::string& uuid) const;
  // What else must be found before the joint connects (the gear's joints).
  [[nodiscard]] virtual bool findExtras() { return true; }

  struct ConnectedBodies {
    qw::PhysicsBody* a = nullptr;
    qw::PhysicsBody* b = nullptr;
  };
  // Finds the two nodes and any extras, and gives the bodies of both nodes;
  // none while a node, an extra or a body is missing.
  [[nodiscard]] ConnectedBodies findConnectedBodies();
  // Puts the joint in `world` and keeps it; false, keeping nothing, when the
  // world refuses it or there is none.
  [[nodiscard]] bool keepJoint(qw::PhysicsJoint* joint, qw::PhysicsWorld* world);

 private:
  // One side's anchor: `relative` scaled by its node, y turned upward.
  [[nodiscard]] static qw::Vec2 localAnchor(const qw::Node* node, qw::Vec2 relative);
  [[nodiscard]] qw::Vec2 anchorInJointSpace(const qw::Node* node, qw::Vec2 local) const;

  std::string nodeAUUID_;
  std::string nodeBUUID_;
  qw::Vec2 relativePositionA_;
  qw::Vec2 relativePositionB_;
  qw::RefPtr<qw::PhysicsJoint> joint_;
  qw::WeakPtr<qw::Node> nodeA_;
  qw::WeakPtr<qw::Node> nodeB_;
  bool collideConnected_ = false;
};

// What a kind builds its constraints between: the two bodies, the anchors in
// them (getLocalAnchorA/B) and the nodes they belong to.
struct LHJointEnds {
  qw::PhysicsBody* bodyA = nullptr;
  qw::PhysicsBody* bodyB = nullptr;
  qw::Vec2 anchorA;
  qw::Vec2 anchorB;
  const qw::Node* nodeA = nullptr;
  const qw::Node* nodeB = nullptr;
};

// The body every joint node kind shares: its loading, its late loading (find
// the nodes, then report or build), and its drawing pass, which retries while
// a node is still missing.
class LHJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isJoint() const override { return true; }
  bool lateLoading() override;
  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

 protected:
  // `kindName` ("Revolute", …) names the kind in the report of real joints being off.
  explicit LHJointNode(const char* kindName) : kindName_(kindName) {}
  ~LHJointNode() override;
  [[nodiscard]] qw::Node* jointEngineNode() const override { return const_cast<LHJointNode*>(this); }

  // The kind's own keys.
  virtual void loadKindFromDictionary(LHDictionary dict) = 0;
  // The constraints of the kind between the two ends, or none when the data
  // cannot make them (the caller reports it).
  [[nodiscard]] virtual qw::PhysicsJoint* createRealJoint(const LHJointEnds& ends) = 0;

 private:
  const char* kindName_;
};

// Parts of a kind's keys that several kinds share, each kind reading them
// under key names of its own.
struct LHJointLimit {
  bool enabled = false;
  float lower = 0.0f;
  float upper = 0.0f;
  [[nodiscard]] static LHJointLimit read(LHDictionary dict, const char* enabledKey, const char* lowerKey,
                                         const char* upperKey);
  bool operator==(const LHJointLimit&) const = default;
};
struct LHJointMotor {
  bool enabled = false;
  float speed = 0.0f;     // degrees a second, clockwise, for the kinds that turn
  float maxForce = 0.0f;  // a torque for the kinds that turn
  [[nodiscard]] static LHJointMotor read(LHDictionary dict, const char* enabledKey, const char* speedKey,
                                         const char* maxForceKey);
  bool operator==(const LHJointMotor&) const = default;
};
struct LHJointSpring {
  float frequency = 0.0f;  // Hz; 0 for a stiff joint
  float dampingRatio = 0.0f;
  [[nodiscard]] static LHJointSpring read(LHDictionary dict, const char* frequencyKey,
                                          const char* dampingKey);
  bool operator==(const LHJointSpring&) const = default;
};

// The base of each rigid kind, made from the kind's definition `Def`: the keys
// it reads (`Def::read(dict)`), the constraints it builds of them with real
// joints on (`def.build(ends)`, none when the data cannot make them) and
// the name the report of real joints being off gives it (`Def::kKindName`).
// It also gives the kind its creator, Kind::nodeWithDictionary.
template <class Kind, class Def>
class LHJointNodeKind : public LHJointNode {
 public:
  [[nodiscard]] static Kind* nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
    return LHCreateNodeWithDictionary<Kind>(dict, parent);
  }
  // The kind's keys, as the level file gave them.
  [[nodiscard]] const Def& getDef() const { return def_; }

 protected:
  LHJointNodeKind() : LHJointNode(Def::kKindName) {}
  void loadKindFromDictionary(LHDictionary dict) override { def_ = Def::read(dict); }
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(const LHJointEnds& ends) override {
    return def_.build(ends);
  }

 private:
  Def def_;
};
