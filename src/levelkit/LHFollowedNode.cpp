/*
 * Tracks a followed node through a weak pointer plus a flag that remembers one was set. findNamed
 * only looks the node up and returns it; the result must go through follow before held can give it
 * back.
 */
#include "levelkit/LHFollowedNode.h"

#include "engine/Log.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"

void LHFollowedNode::loadFromDictionary(LHDictionary dict) {
  if (dict.containsKey("followedNodeUUID")) uuid_ = dict.stringForKey("followedNodeUUID");
}

qw::Node* LHFollowedNode::held(const qw::Node& follower, const char* kind, const char* whatNow) {
  if (qw::Node* node = node_.get()) {
    if (LHScene::findScene(node) == LHScene::findScene(&follower)) return node;
  }
  // A destroyed node leaves the weak pointer null, so this flag is what tells a lost node from one
  // never set. Clearing it keeps the warning to one per follow.
  if (following_) {
    following_ = false;
    node_.reset();
    qw::logToStandardOutput("WARNING: %s %s: the node it followed has left the level; %s.", kind,
                            follower.getName().c_str(), whatNow);
  }
  return nullptr;
}

qw::Node* LHFollowedNode::findNamed(const qw::Node& follower) {
  if (uuid_.empty()) return nullptr;
  LHScene* scene = LHScene::findScene(&follower);
  LHGameWorldNode* world = scene ? scene->getGameWorldNode() : nullptr;
  qw::Node* node = world ? world->getChildNodeWithUUID(uuid_) : nullptr;
  if (node) uuid_.clear();
  return node;
}

void LHFollowedNode::follow(qw::Node* node) {
  node_ = node;
  following_ = node != nullptr;
}
