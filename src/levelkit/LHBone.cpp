#include "levelkit/LHBone.h"

#include "levelkit/LHBoneNodes.h"
#include "levelkit/LHNodeTransform.h"
#include "levelkit/LHSubtree.h"

LHBone* LHBone::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHBone>(dict, parent);
}

bool LHBone::isLHBone(const qw::Node* node) { return dynamic_cast<const LHBone*>(node) != nullptr; }

bool LHBone::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  loadGenericInfoFromDictionary(dict);
  if (parent) parent->addChild(this);
  loadTransformationInfoFromDictionary(dict);
  loadChildrenFromDictionary(dict);
  createAnimationsFromDictionary(dict);
  maxAngle_ = dict.floatForKey("maxAngle");
  minAngle_ = dict.floatForKey("minAngle");
  rigid_ = dict.boolForKey("rigid");
  hasConnections_ = true;
  const LHArray entries = dict.arrayForKey("connections");
  for (std::size_t i = 0; i < entries.count(); ++i) {
    connections_.emplace_back(LHBoneConnection::createWithDictionary(entries.dictAtIndex(i), this));
  }
  // The whole skeleton exists once its root has loaded: every bone finds its
  // carried nodes now, so they keep the offsets of the pose the level shows.
  if (isRoot()) {
    LHFindInSubtree(this, [](qw::Node& node, const LHNodeProtocol& protocol) {
      if (protocol.isBone()) {
        for (const qw::RefPtr<LHBoneConnection>& connection : static_cast<LHBone&>(node).connections_) {
          (void)connection->getConnectedNode();
        }
      }
      return false;
    });
    for (const qw::RefPtr<LHBoneConnection>& connection : connections_) (void)connection->getConnectedNode();
  }
  return true;
}

bool LHBone::isRoot() const { return !isLHBone(getParent()); }

LHBone* LHBone::getRootBone() {
  LHBone* bone = this;
  while (auto* parent = dynamic_cast<LHBone*>(bone->getParent())) bone = parent;
  return bone;
}

LHBoneNodes* LHBone::getRootBoneNodes() {
  return static_cast<LHBoneNodes*>(LHFindInSubtree(
      getRootBone(), [](const qw::Node&, const LHNodeProtocol& protocol) { return protocol.isBoneNodes(); }));
}

void LHBone::transformConnectedSprites() {
  if (!hasConnections_) return;
  const qw::Node* parent = getParent();
  const float worldAngle = LHNodeTransform::convertToWorldAngle(parent, getRotation());
  for (const qw::RefPtr<LHBoneConnection>& connection : connections_) {
    qw::Node* node = connection->getConnectedNode();
    if (!node) continue;
    const qw::Node* carrier = node->getParent();
    // Turning the node about its anchor and then placing that anchor is all
    // the carrying there is: the anchor itself stays as the level set it.
    node->setRotation(LHNodeTransform::convertToNodeAngle(carrier, worldAngle) + connection->getAngleDelta());
    const qw::Vec2 world = convertToWorldSpace(connection->getPositionDelta());
    node->setPosition(carrier ? carrier->convertToNodeSpace(world) : world);
  }
  for (qw::Node* child : getChildren()) {
    if (auto* bone = dynamic_cast<LHBone*>(child)) bone->transformConnectedSprites();
  }
}

void LHBone::setPosition(const qw::Vec2& position) {
  qw::Node::setPosition(position);
  if (!defersCarriedNodes_) transformConnectedSprites();
}

void LHBone::setRotation(float degrees) {
  qw::Node::setRotation(degrees);
  if (!defersCarriedNodes_) transformConnectedSprites();
}

void LHBone::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // The animation may tell the scene, which may remove this bone.
  const qw::RefPtr<qw::Node> alive(this);
  visitActiveAnimation();
  qw::Node::visit(renderer, parentToWorld);
}
