#pragma once
// The node a camera or a parallax follows: named in the level by
// "followedNodeUUID" and looked for in the game world until found, or handed
// over directly. It is held weakly, and let go with a warning once it leaves
// the follower's scene.

#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"

class LHFollowedNode {
 public:
  void loadFromDictionary(LHDictionary dict);

  // The node held while it stays in the follower's scene. One that has left
  // is let go, once, with "WARNING: <kind> <name>: … left the level; <whatNow>."
  [[nodiscard]] qw::Node* held(const qw::Node& follower, const char* kind, const char* whatNow);
  // The node the level named, if it is in the follower's game world now; the
  // name is forgotten once found, so a node that leaves is not found again.
  [[nodiscard]] qw::Node* findNamed(const qw::Node& follower);
  void follow(qw::Node* node);

 private:
  std::string uuid_;
  qw::WeakPtr<qw::Node> node_;
  bool following_ = false;  // a node was held (so its loss is noticed)
};
