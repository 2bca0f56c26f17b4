#pragma once
// A bone of a level's skeleton ("LHBone"). The top bone of a tree of bones
// is its root; the root also holds the skeleton's bone nodes (LHBoneNodes),
// and every bone carries some of them through its connections: when a bone
// moves or turns, its carried nodes, and those of the bones below it, follow.
//
// [X] "maxAngle", "minAngle" (stored only), "rigid", "connections"
// [X] carried nodes keep the offset and angle they had towards their bone
//     when it first found them, which for a root bone is the pose the level
//     loads in
// [X] root-bone animations pose every bone by name (LHRootBoneProperty);
//     a rigid bone turns but keeps its position

#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHBoneConnection.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHBoneNodes;

class LHBone : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHBone* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] static bool isLHBone(const qw::Node* node);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isBone() const override { return true; }

  // A bone whose parent is not a bone (or that has no parent).
  [[nodiscard]] bool isRoot() const;
  [[nodiscard]] LHBone* getRootBone();
  // The first bone-nodes group in the root bone's subtree, or none.
  [[nodiscard]] LHBoneNodes* getRootBoneNodes();
  [[nodiscard]] bool getIsRigid() const { return rigid_; }
  [[nodiscard]] float getMaxAngle() const { return maxAngle_; }
  [[nodiscard]] float getMinAngle() const { return minAngle_; }
  [[nodiscard]] const std::vector<qw::RefPtr<LHBoneConnection>>& getConnections() const {
    return connections_;
  }

  // Places the nodes this bone and every bone below it carry.
  void transformConnectedSprites();

  void setPosition(const qw::Vec2& position) override;
  using qw::Node::setPosition;
  void setRotation(float degrees) override;
  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  // While a pose sets many bones, their carried nodes are placed once at the
  // end rather than after every single change.
  void setDefersCarriedNodes(bool defer) { defersCarriedNodes_ = defer; }

  LHBone() = default;

 private:
  float maxAngle_ = 0.0f;
  float minAngle_ = 0.0f;
  bool rigid_ = false;
  bool hasConnections_ = false;  // loading moves the bone before its connections exist
  bool defersCarriedNodes_ = false;
  std::vector<qw::RefPtr<LHBoneConnection>> connections_;
};
