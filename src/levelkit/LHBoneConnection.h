#pragma once
// A node a bone carries: found by name among the skeleton's bone nodes, it
// then keeps the offset and angle it had towards the bone at that moment.
//
// The connection does not own the carried node: it reads as none once the
// node is gone or has left the tree, and is searched for again.

#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"

class LHBone;

class LHBoneConnection : public qw::Ref {
 public:
  [[nodiscard]] static LHBoneConnection* createWithDictionary(LHDictionary dict, LHBone* bone);
  // "angleDelta", "positionDelta", "nodeName"; always succeeds.
  bool intWithDictionary(LHDictionary dict, LHBone* bone);

  // The carried node, searched for until found (then its deltas are captured).
  [[nodiscard]] qw::Node* getConnectedNode();
  // Captures the node's angle and anchor position relative to the bone as they stand.
  void updateDeltas();

  [[nodiscard]] LHBone* getBone() const { return bone_; }
  [[nodiscard]] float getAngleDelta() const { return angleDelta_; }
  [[nodiscard]] qw::Vec2 getPositionDelta() const { return positionDelta_; }
  [[nodiscard]] const std::string& getNodeName() const { return nodeName_; }

  LHBoneConnection() = default;

 protected:
  ~LHBoneConnection() override = default;

 private:
  LHBone* bone_ = nullptr;  // the bone owns its connections
  float angleDelta_ = 0.0f;
  qw::Vec2 positionDelta_;  // in the bone's node space
  std::string nodeName_;
  qw::WeakPtr<qw::Node> connectedNode_;
  bool reportedMissing_ = false;  // the missing node is reported once, not on every move
};
