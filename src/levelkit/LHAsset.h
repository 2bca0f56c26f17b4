#pragma once
// A reusable group of nodes kept in an asset file beside the level, placed by
// a level ("LHAsset" nodes) or by the game at run time (every overlay panel).
//
// The game world layer is set to scale 1 at the origin while an asset builds
// its nodes and given back its scale and position afterwards, so the nodes
// land where the editor put them whatever the camera did.

#include <string>

#include "engine/Node.h"
#include "engine/Value.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

class LHAsset : public qw::Node,
                public LHNodeProtocol,
                public LHNodeAnimationProtocol,
                public LHPhysicsProtocol {
 public:
  // The nodes of `assetFileName` under a new node named `name`, attached to
  // `parent`. When the file cannot be found the node is empty and unattached;
  // none only when the engine node cannot be made.
  [[nodiscard]] static LHAsset* createWithName(const std::string& name, const std::string& assetFileName,
                                               qw::Node* parent);
  [[nodiscard]] static LHAsset* nodeWithDictionary(LHDictionary dict, qw::Node* parent);

  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isAsset() const override { return true; }

  // The asset file's traced fixtures under `uuid`, or none.
  [[nodiscard]] LHArray tracedFixturesWithUUID(const std::string& uuid) const;

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHAsset() = default;

 private:
  bool initWithName(const std::string& name, const std::string& assetFileName, qw::Node* parent);
  void keepTracedFixtures(LHDictionary assetInfo);

  qw::Value tracedFixtures_;  // null when the asset file has none
};
