/*
 * Links a bone to the node it carries. The node is looked up by name on demand and held weakly;
 * finding it replaces the deltas read from the dictionary with measured ones, which the bone then
 * uses to place the node.
 */
#include "levelkit/LHBoneConnection.h"

#include "engine/Log.h"
#include "levelkit/LHBone.h"
#include "levelkit/LHBoneNodes.h"
#include "levelkit/LHNodeTransform.h"

LHBoneConnection* LHBoneConnection::createWithDictionary(LHDictionary dict, LHBone* bone) {
  auto* connection = new LHBoneConnection();
  connection->intWithDictionary(dict, bone);
  connection->autorelease();
  return connection;
}

bool LHBoneConnection::intWithDictionary(LHDictionary dict, LHBone* bone) {
  bone_ = bone;
  angleDelta_ = dict.floatForKey("angleDelta");
  positionDelta_ = dict.pointForKey("positionDelta");
  if (dict.containsKey("nodeName")) nodeName_ = dict.stringForKey("nodeName");
  return true;
}

qw::Node* LHBoneConnection::getConnectedNode() {
  if (qw::Node* node = connectedNode_.get()) {
    // A node without a parent has left the tree, so it is dropped and the name is searched again.
    if (node->getParent()) return node;
    connectedNode_.reset();
  }
  if (nodeName_.empty() || !bone_) return nullptr;
  LHBoneNodes* group = bone_->getRootBoneNodes();
  qw::Node* node = group ? group->getChildNodeWithName(nodeName_) : nullptr;
  if (!node) {
    if (!reportedMissing_) {
      reportedMissing_ = true;
      qw::logToStandardOutput(
          "WARNING: bone %s: no node named %s among its skeleton's bone nodes; it carries nothing until one "
          "appears.",
          bone_->getName().c_str(), nodeName_.c_str());
    }
    return nullptr;
  }
  // Set before updateDeltas, which reads it and would otherwise return without measuring.
  connectedNode_ = node;
  updateDeltas();
  return node;
}

void LHBoneConnection::updateDeltas() {
  qw::Node* node = connectedNode_.get();
  if (!node || !bone_) return;
  // Both angles are taken to world space, as the two parents may be turned differently. A node at
  // 50 and a bone at 30 give a delta of 20.
  angleDelta_ = LHNodeTransform::convertToWorldAngle(node->getParent(), node->getRotation()) -
                LHNodeTransform::convertToWorldAngle(bone_->getParent(), bone_->getRotation());
  positionDelta_ = bone_->convertToNodeSpace(node->convertToWorldSpaceAR({0.0f, 0.0f}));
}
