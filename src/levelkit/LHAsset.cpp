/*
 * Builds a node whose children come from an asset file, asked for by name at run time or described
 * by a level's dictionary. Both ways find the scene through the parent, hold the game world layer
 * at rest with GameWorldReset, and load the children between beginAssetExpansion and
 * endAssetExpansion. When the file cannot be expanded, the named form stays empty, while the
 * dictionary form falls back on the nodes stored in the level. Each visit runs physics and the
 * active animation before drawing.
 */
#include "levelkit/LHAsset.h"

#include "engine/Log.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"

namespace {

// Sets the game world layer to scale 1 at the origin for as long as it lives,
// then gives it back what it had. While the scene loads, the layer ignores
// both changes.
class GameWorldReset {
 public:
  // Without a scene or a layer, layer_ is null and both ends of the guard do nothing. Guards nest:
  // with the layer at scale 2, an outer guard saves 2, an inner one saves and restores 1, and the
  // outer one finally gives back 2.
  explicit GameWorldReset(LHScene* scene) : layer_(scene ? scene->getGameWorldNode() : nullptr) {
    if (!layer_) return;
    scaleX_ = layer_->getScaleX();
    scaleY_ = layer_->getScaleY();
    position_ = layer_->getPosition();
    layer_->setScale(1.0f);
    layer_->setPosition(qw::Vec2{0.0f, 0.0f});
  }
  ~GameWorldReset() {
    if (!layer_) return;
    layer_->setScale(scaleX_, scaleY_);
    layer_->setPosition(position_);
  }
  GameWorldReset(const GameWorldReset&) = delete;
  GameWorldReset& operator=(const GameWorldReset&) = delete;

 private:
  qw::RefPtr<LHGameWorldNode> layer_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  qw::Vec2 position_;
};

}  // namespace

LHAsset* LHAsset::createWithName(const std::string& name, const std::string& assetFileName,
                                 qw::Node* parent) {
  return qw::createAutoreleasedWith<LHAsset>(
      [&](LHAsset& asset) { return asset.initWithName(name, assetFileName, parent); });
}

LHAsset* LHAsset::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHAsset>(dict, parent);
}

bool LHAsset::initWithName(const std::string& name, const std::string& assetFileName, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  setName(name);
  LHScene* scene = LHScene::findScene(parent);
  // Lives until the function returns, so the layer gets its values back only after the children
  // are built.
  GameWorldReset reset(scene);
  const LHDictionary info = scene ? scene->assetInfoForFile(assetFileName) : LHDictionary();
  // info is none without a scene, so scene is not null here. A refused expansion must not call
  // endAssetExpansion.
  if (info && scene->beginAssetExpansion(assetFileName)) {
    keepTracedFixtures(info);
    // Attached only inside this branch: a failed lookup or a refused expansion still returns true,
    // but leaves the node without a parent.
    if (parent) parent->addChild(this);
    loadChildrenFromDictionary(info);
    scene->endAssetExpansion(assetFileName);
  }
  return true;
}

bool LHAsset::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  LHScene* scene = LHScene::findScene(parent);
  GameWorldReset reset(scene);
  loadGenericInfoFromDictionary(dict);
  loadPhysicsFromDictionary(dict.dictForKey("nodePhysics"), scene);
  if (parent) parent->addChild(this);
  loadTransformationInfoFromDictionary(dict);

  const std::string& assetFile = dict.stringForKey("assetFile");
  const LHDictionary info =
      scene && dict.containsKey("assetFile") ? scene->assetInfoForFile(assetFile) : LHDictionary();
  if (!info) {
    qw::logToStandardOutput(
        "WARNING: COULD NOT FIND INFORMATION FOR ASSET %s. This usually means that the asset was created but "
        "not "
        "saved. Check your level and in the Scene Navigator, click on the lock icon next to the asset name.",
        getName().c_str());
    loadChildrenFromDictionary(dict);
  } else if (scene->beginAssetExpansion(assetFile)) {
    // Kept before the children load, so tracedFixturesWithUUID can already answer while they are
    // being built.
    keepTracedFixtures(info);
    loadChildrenFromDictionary(info);
    scene->endAssetExpansion(assetFile);
  } else {
    // An asset inside itself: the editor's own copy of the nodes is finite.
    loadChildrenFromDictionary(dict);
  }

  // Comes after the children, since an animation can address descendants by uuid.
  createAnimationsFromDictionary(dict);
  return true;
}

void LHAsset::keepTracedFixtures(LHDictionary assetInfo) {
  if (const qw::Value* fixtures = assetInfo.objectForKey("tracedFixtures")) tracedFixtures_ = *fixtures;
}

LHArray LHAsset::tracedFixturesWithUUID(const std::string& uuid) const {
  if (tracedFixtures_.isNull()) return {};
  // The view points into tracedFixtures_, so it must not outlive this node.
  return LHArray::fromValue(tracedFixtures_.asValueMap().get(uuid));
}

void LHAsset::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // The animation may tell the scene, which may remove this node.
  const qw::RefPtr<qw::Node> alive(this);
  visitPhysicsProtocol();
  visitActiveAnimation();
  qw::Node::visit(renderer, parentToWorld);
}
