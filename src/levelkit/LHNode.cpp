/*
 * Builds a plain node from a name alone or from a level dictionary, and on each drawing pass runs
 * the physics hook, then the active animation, then the engine's visit.
 */
#include "levelkit/LHNode.h"

#include "levelkit/LHScene.h"

LHNode* LHNode::createWithName(const std::string& name) {
  return qw::createAutoreleasedWith<LHNode>([&](LHNode& node) { return node.initWithName(name); });
}

LHNode* LHNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHNode>(dict, parent);
}

bool LHNode::initWithName(const std::string& name) {
  if (!qw::Node::init()) return false;
  setName(name);
  return true;
}

bool LHNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  const LHNodeKeys keys = LHNodeKeys::find(dict);
  loadGenericInfo(keys);
  // The scene is looked up from the parent because this node is not attached yet.
  loadPhysicsFromDictionary(LHDictionary::fromValue(keys.nodePhysics), LHScene::findScene(parent));
  // Attached before the transformation step, since positionForNode asks the node for its parent.
  if (parent) parent->addChild(this);
  loadTransformationInfo(keys);
  loadChildren(keys.children);
  if (keys.animations) createAnimationsFromDictionary(dict);
  return true;
}

void LHNode::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // The animation may tell the scene, which may remove this node.
  const qw::RefPtr<qw::Node> alive(this);
  visitPhysicsProtocol();
  visitActiveAnimation();
  qw::Node::visit(renderer, parentToWorld);
}
