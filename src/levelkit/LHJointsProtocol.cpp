/*
 * Connects a joint node to the two nodes it names and, with real joints on, to a constraint in the
 * physics world. Loading only stores uuids, anchors and flags, since the named nodes may not exist
 * yet. lateLoading then resolves them through findConnectedBodies, lets the kind create its
 * constraint and stores it through keepJoint. The nodes are held weakly and the joint strongly;
 * removeJoint and the destructor both take the joint out of its world.
 */
#include "levelkit/LHJointsProtocol.h"

#include <cmath>

#include "engine/Log.h"
#include "levelkit/LHPhysicsProtocol.h"
#include "levelkit/LHScene.h"

namespace {
// Shared by the whole process; lateLoading consults it only for a joint outside a scene, as a
// scene answers for itself.
bool realJoints = false;
}

LHJointsProtocol::~LHJointsProtocol() {
  if (joint_) joint_->removeFromWorld();
}

qw::Node* LHJointsProtocol::jointEngineNode() const {
  // This class does not derive from Node, so the cast goes across to the other base of the
  // complete object and gives null if there is none.
  return dynamic_cast<qw::Node*>(const_cast<LHJointsProtocol*>(this));
}

void LHJointsProtocol::setRealJointsEnabled(bool enabled) { realJoints = enabled; }
bool LHJointsProtocol::realJointsEnabled() { return realJoints; }

bool LHJointsProtocol::loadJointNodeFromDictionary(LHDictionary dict, qw::Node* parent) {
  qw::Node* self = jointEngineNode();
  LHNodeProtocol* kitNode = LHGetNodeProtocol(self);
  if (!self || !kitNode || !self->qw::Node::init()) return false;
  kitNode->loadGenericInfoFromDictionary(dict);
  kitNode->loadTransformationInfoFromDictionary(dict);
  if (parent) parent->addChild(self);
  loadJointInfoFromDictionary(dict);
  return true;
}

void LHJointsProtocol::loadJointInfoFromDictionary(LHDictionary dict) {
  joint_.reset();
  nodeA_.reset();
  nodeB_.reset();
  if (dict.containsKey("relativePosA")) relativePositionA_ = dict.pointForKey("relativePosA");
  if (dict.containsKey("relativePosB")) relativePositionB_ = dict.pointForKey("relativePosB");
  const auto readUUID = [&dict](const char* key, std::string& uuid) {
    // A missing key leaves the uuid as it was, which is empty on a new node; findConnectedNodes
    // then does no search.
    if (dict.containsKey(key)) {
      uuid = dict.stringForKey(key);
    } else {
      qw::log("WARNING: Joint %s is not connected to a node", dict.stringForKey("name").c_str());
    }
  };
  readUUID("spriteAUUID", nodeAUUID_);
  readUUID("spriteBUUID", nodeBUUID_);
  collideConnected_ = dict.boolForKey("collideConnected");
}

qw::Node* LHJointsProtocol::findNodeWithUUID(const std::string& uuid) const {
  const qw::Node* self = jointEngineNode();
  qw::Node* parent = self ? self->getParent() : nullptr;
  // The joint's own parent is searched first, so a match there wins over one elsewhere in the
  // scene.
  if (const LHNodeProtocol* kitParent = LHGetNodeProtocol(parent)) {
    if (qw::Node* found = kitParent->getChildNodeWithUUID(uuid)) return found;
  }
  const LHScene* scene = LHScene::findScene(self);
  return scene ? scene->getChildNodeWithUUID(uuid) : nullptr;
}

void LHJointsProtocol::findConnectedNodes() {
  if (nodeAUUID_.empty() || nodeBUUID_.empty()) return;
  nodeA_ = findNodeWithUUID(nodeAUUID_);
  nodeB_ = findNodeWithUUID(nodeBUUID_);
}

qw::Vec2 LHJointsProtocol::localAnchor(const qw::Node* node, qw::Vec2 relative) {
  const qw::Vec2 scale = node ? qw::Vec2{node->getScaleX(), node->getScaleY()} : qw::Vec2{1.0f, 1.0f};
  // A relative position of (10, 4) on a node scaled (2, 3) gives (20, -12); with no node the scale
  // is 1 and the result (10, -4).
  return {relative.x * scale.x, -relative.y * scale.y};
}

// A local anchor (already scaled) is measured from the node's anchor point and
// turns with the node, as its body does.
qw::Vec2 LHJointsProtocol::anchorInJointSpace(const qw::Node* node, qw::Vec2 local) const {
  const qw::Node* self = jointEngineNode();
  if (!self || !node) return {};
  const qw::AffineTransform t = node->getNodeToWorldTransform();
  // Only the rotation is taken from the transform, because the local anchor already includes the
  // node's scale. At 90 degrees a local (5, 0) becomes the offset (0, 5).
  const float angle = std::atan2(t.b, t.a);
  const float c = std::cos(angle), s = std::sin(angle);
  return self->convertToNodeSpace(t.apply(node->getAnchorPointInPoints()) +
                                  qw::Vec2{local.x * c - local.y * s, local.x * s + local.y * c});
}

void LHJointsProtocol::removeJoint() {
  if (joint_) joint_->removeFromWorld();
  joint_.reset();
}

LHJointsProtocol::ConnectedBodies LHJointsProtocol::findConnectedBodies() {
  findConnectedNodes();
  qw::Node* a = getNodeA();
  qw::Node* b = getNodeB();
  // Extras are looked for only once both nodes are found.
  if (!a || !b || !findExtras()) return {};
  a->setPosition(a->getPosition());
  b->setPosition(b->getPosition());
  qw::PhysicsBody* bodyA = bodyOf(a);
  qw::PhysicsBody* bodyB = bodyOf(b);
  if (!bodyA || !bodyB) return {};
  return {bodyA, bodyB};
}

bool LHJointsProtocol::keepJoint(qw::PhysicsJoint* joint, qw::PhysicsWorld* world) {
  // The joint is stored only after the world accepts it, so getJoint stays null after a refusal
  // and a later lateLoading can try again.
  if (!joint || !world || !world->addJoint(joint)) return false;
  joint->setCollideConnected(getCollideConnected());
  setJoint(joint);
  return true;
}

qw::PhysicsBody* LHJointsProtocol::bodyOf(const qw::Node* node) {
  // A null node, or one without the physics protocol, casts to null and so has no body.
  const auto* physics = dynamic_cast<const LHPhysicsProtocol*>(node);
  return physics ? physics->getPhysicsBody() : nullptr;
}

LHJointLimit LHJointLimit::read(LHDictionary dict, const char* enabledKey, const char* lowerKey,
                                const char* upperKey) {
  // The values fill the struct by position, so their order must match its member declarations; the
  // motor and spring readers below rely on the same rule.
  return {dict.boolForKey(enabledKey), dict.floatForKey(lowerKey), dict.floatForKey(upperKey)};
}

LHJointMotor LHJointMotor::read(LHDictionary dict, const char* enabledKey, const char* speedKey,
                                const char* maxForceKey) {
  return {dict.boolForKey(enabledKey), dict.floatForKey(speedKey), dict.floatForKey(maxForceKey)};
}

LHJointSpring LHJointSpring::read(LHDictionary dict, const char* frequencyKey, const char* dampingKey) {
  return {dict.floatForKey(frequencyKey), dict.floatForKey(dampingKey)};
}

// --- joint nodes -------------------------------------------------------------------

LHJointNode::~LHJointNode() = default;

bool LHJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!loadJointNodeFromDictionary(dict, parent)) return false;
  loadKindFromDictionary(dict);
  return true;
}

bool LHJointNode::lateLoading() {
  // False means a node, an extra or a body is still missing. Every later exit returns true, even
  // when the joint is only reported or cannot be built.
  const auto [bodyA, bodyB] = findConnectedBodies();
  if (!bodyA || !bodyB) return false;
  const LHScene* scene = LHScene::findScene(this);
  if (!(scene ? scene->usesRealJoints() : realJointsEnabled())) {
    qw::log("\n\nWARNING: %s joint is not supported when using Chipmunk physics engine.\n\n", kindName_);
    return true;
  }
  // Late loading can run more than once; this keeps a second constraint from being added between
  // the same bodies.
  if (getJoint()) return true;
  // The bodies must stand where their nodes are before the joint measures them.
  bodyA->syncFromNode();
  bodyB->syncFromNode();
  // This local reference holds the joint until keepJoint has stored it. A kind that returns no
  // joint ends in the same warning as one the world refuses.
  const qw::RefPtr<qw::PhysicsJoint> joint =
      createRealJoint({bodyA, bodyB, getLocalAnchorA(), getLocalAnchorB(), getNodeA(), getNodeB()});
  if (!keepJoint(joint.get(), bodyA->getWorld())) {
    qw::log(
        "WARNING: joint %s between %s and %s cannot be built (bodies that cannot move, or values that are "
        "not finite); it has no effect.",
        getName().c_str(), getNodeA()->getName().c_str(), getNodeB()->getName().c_str());
  }
  return true;
}

void LHJointNode::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // Once both nodes are held this costs two pointer checks a pass. The pointers are weak, so a
  // node destroyed later starts the search by uuid again.
  if (!getNodeA() || !getNodeB()) (void)lateLoading();
  qw::Node::visit(renderer, parentToWorld);
}
