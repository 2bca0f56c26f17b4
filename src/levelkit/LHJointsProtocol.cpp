#include "levelkit/LHJointsProtocol.h"

#include <cmath>

#include "engine/Log.h"
#include "levelkit/LHPhysicsProtocol.h"
#include "levelkit/LHScene.h"

namespace {
bool realJoints = false;
}

LHJointsProtocol::~LHJointsProtocol() {
  if (joint_) joint_->removeFromWorld();
}

qw::Node* LHJointsProtocol::jointEngineNode() const {
  return dynamic_cast<qw::Node*>(const_cast<LHJointsProtocol*>(this));
}

void LHJointsProtocol::setRealJointsEnabled(bool enabled) { realJoints = enabled; }
bool LHJointsProtocol::realJointsEnabled() { return realJoints; }

void LHJointsProtocol::loadJointInfoFromDictionary(LHDictionary dict) {
  joint_.reset();
  nodeA_.reset();
  nodeB_.reset();
  if (dict.containsKey("relativePosA")) relativePositionA_ = dict.pointForKey("relativePosA");
  if (dict.containsKey("relativePosB")) relativePositionB_ = dict.pointForKey("relativePosB");
  if (dict.containsKey("spriteAUUID")) {
    nodeAUUID_ = dict.stringForKey("spriteAUUID");
  } else {
    qw::log("WARNING: Joint %s is not connected to a node", dict.stringForKey("name").c_str());
  }
  if (dict.containsKey("spriteBUUID")) {
    nodeBUUID_ = dict.stringForKey("spriteBUUID");
  } else {
    qw::log("WARNING: Joint %s is not connected to a node", dict.stringForKey("name").c_str());
  }
  collideConnected_ = dict.boolForKey("collideConnected");
}

qw::Node* LHJointsProtocol::findNodeWithUUID(const std::string& uuid) const {
  const qw::Node* self = jointEngineNode();
  qw::Node* parent = self ? self->getParent() : nullptr;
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

qw::Vec2 LHJointsProtocol::getLocalAnchorA() const {
  const qw::Node* a = nodeA_.get();
  const qw::Vec2 scale = a ? qw::Vec2{a->getScaleX(), a->getScaleY()} : qw::Vec2{1.0f, 1.0f};
  return {relativePositionA_.x * scale.x, -relativePositionA_.y * scale.y};
}

qw::Vec2 LHJointsProtocol::getLocalAnchorB() const {
  const qw::Node* b = nodeB_.get();
  const qw::Vec2 scale = b ? qw::Vec2{b->getScaleX(), b->getScaleY()} : qw::Vec2{1.0f, 1.0f};
  return {relativePositionB_.x * scale.x, -relativePositionB_.y * scale.y};
}

namespace {

// A local anchor (already scaled) in world space: from the node's anchor
// point, turned with the node as its body is.
qw::Vec2 anchorInWorld(const qw::Node& node, qw::Vec2 local) {
  const qw::AffineTransform t = node.getNodeToWorldTransform();
  const float angle = std::atan2(t.b, t.a);
  const float c = std::cos(angle), s = std::sin(angle);
  return t.apply(node.getAnchorPointInPoints()) +
         qw::Vec2{local.x * c - local.y * s, local.x * s + local.y * c};
}

}  // namespace

qw::Vec2 LHJointsProtocol::getAnchorA() const {
  const qw::Node* self = jointEngineNode();
  const qw::Node* a = nodeA_.get();
  if (!self || !a) return {};
  return self->convertToNodeSpace(anchorInWorld(*a, getLocalAnchorA()));
}

qw::Vec2 LHJointsProtocol::getAnchorB() const {
  const qw::Node* self = jointEngineNode();
  const qw::Node* b = nodeB_.get();
  if (!self || !b) return {};
  return self->convertToNodeSpace(anchorInWorld(*b, getLocalAnchorB()));
}

void LHJointsProtocol::removeJoint() {
  if (joint_) joint_->removeFromWorld();
  joint_.reset();
}

qw::PhysicsBody* LHJointsProtocol::bodyOf(const qw::Node* node) {
  const auto* physics = dynamic_cast<const LHPhysicsProtocol*>(node);
  return physics ? physics->getPhysicsBody() : nullptr;
}

// --- joint nodes -------------------------------------------------------------------

LHJointNode::~LHJointNode() = default;

bool LHJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  loadGenericInfoFromDictionary(dict);
  loadTransformationInfoFromDictionary(dict);
  if (parent) parent->addChild(this);
  loadJointInfoFromDictionary(dict);
  loadKindFromDictionary(dict);
  return true;
}

bool LHJointNode::lateLoading() {
  findConnectedNodes();
  qw::Node* a = getNodeA();
  qw::Node* b = getNodeB();
  if (!a || !b || !findExtras()) return false;
  a->setPosition(a->getPosition());
  b->setPosition(b->getPosition());
  qw::PhysicsBody* bodyA = bodyOf(a);
  qw::PhysicsBody* bodyB = bodyOf(b);
  if (!bodyA || !bodyB) return false;
  const LHScene* scene = LHScene::findScene(this);
  if (!(scene ? scene->usesRealJoints() : realJointsEnabled())) {
    qw::log("%s", unsupportedMessage());
    return true;
  }
  if (getJoint()) return true;
  // The bodies must stand where their nodes are before the joint measures them.
  bodyA->syncFromNode();
  bodyB->syncFromNode();
  qw::RefPtr<qw::PhysicsJoint> joint = createRealJoint(bodyA, bodyB);
  qw::PhysicsWorld* world = bodyA->getWorld();
  if (!joint || !world || !world->addJoint(joint.get())) {
    qw::log(
        "WARNING: joint %s between %s and %s cannot be built (bodies that cannot move, or values that are "
        "not finite); it has no effect.",
        getName().c_str(), a->getName().c_str(), b->getName().c_str());
    return true;
  }
  joint->setCollideConnected(getCollideConnected());
  setJoint(joint.get());
  return true;
}

void LHJointNode::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  if (!getNodeA() || !getNodeB()) (void)lateLoading();
  qw::Node::visit(renderer, parentToWorld);
}
