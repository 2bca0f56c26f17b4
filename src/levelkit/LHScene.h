#pragma once
// A scene built from a level file: the device table and the scaling of the
// design area to the screen, the three layer nodes, the loading sequence, late
// loading, the asset-file cache and the forwarding of touches to the game's
// hooks (with pinch and mouse-wheel zoom for cameras).
//
// Game screens derive from it, call initWithContentOfFile first and find their
// nodes by name under getGameWorldNode() or getUINode().

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/Value.h"
#include "levelkit/LHDevice.h"
#include "levelkit/LHDictionary.h"
#include "levelkit/LHNodeProtocol.h"

class LHAnimation;
class LHBackUINode;
class LHCamera;
class LHGameWorldNode;
class LHRopeJointNode;
class LHUINode;

class LHScene : public qw::Scene, public LHNodeProtocol {
 public:
  // Makes a node of a game subclass from its dictionary and parent (attached,
  // shared), or none.
  using NodeCreationFunction = std::function<qw::Node*(LHDictionary dict, qw::Node* parent)>;

  static constexpr int kMouseListenerPriority = 1;

  [[nodiscard]] static LHScene* createWithContentOfFile(const std::string& fileName);
  // Loads the level; false (after the kit's message) when the file is missing
  // or unreadable or has no devices.
  virtual bool initWithContentOfFile(const std::string& fileName);
  [[nodiscard]] bool isScene() const override { return true; }

  // The scene a node belongs to: the node itself when it is an LHScene, else
  // the root of its tree when that is one, else none.
  [[nodiscard]] static LHScene* findScene(const qw::Node* node);

  // --- single-touch hooks for game screens (the first finger of each event) ---
  virtual bool onTouchBegan(qw::Touch* touch);
  virtual void onTouchMoved(qw::Touch* touch);
  virtual void onTouchEnded(qw::Touch* touch);
  virtual void onTouchCancelled(qw::Touch* touch);

  // --- the registered listeners' handlers ---------------------------------------
  virtual void onTouchesBegan(const std::vector<qw::Touch*>& touches);
  virtual void onTouchesMoved(const std::vector<qw::Touch*>& touches);
  virtual void onTouchesEnded(const std::vector<qw::Touch*>& touches);
  virtual void onTouchesCancelled(const std::vector<qw::Touch*>& touches);
  virtual void onMouseScroll(float scrollX, float scrollY, qw::Vec2 location);
  // Zooms every active camera that allows it by ±0.2 around the location.
  virtual void didPinchAtLocation(qw::Vec2 location, float delta, bool closing);

  // --- hooks for game subclasses (nothing, or none, here) --------------------------
  [[nodiscard]] virtual NodeCreationFunction createNodeObjectForSubclassWithName(
      const std::string& subclassTypeName, const std::string& lhTypeName);
  virtual void didFinishedPlayingAnimation(LHAnimation* animation);
  virtual void didFinishedRepetitionOnAnimation(LHAnimation* animation);
  virtual void didCutRopeJoint(LHRopeJointNode* rope);
  // Whether this scene's seven rigid joint kinds act as physics constraints
  // instead of reporting that they are not supported. Asked at late loading,
  // so a game scene overrides it; here it is the process setting
  // (LHJointsProtocol::setRealJointsEnabled, the level viewer's --real-joints).
  [[nodiscard]] virtual bool usesRealJoints() const;

  // --- what the level set up -------------------------------------------------------
  // "iphone6" after a successful load; empty text without devices.
  [[nodiscard]] std::string getCurrentDeviceSuffix() const;
  [[nodiscard]] qw::Size getDesignResolutionSize() const { return designResolutionSize_; }
  [[nodiscard]] qw::Vec2 getDesignOffset() const { return designOffset_; }
  [[nodiscard]] qw::Rect getGameWorldRect() const { return gameWorldRect_; }
  [[nodiscard]] const std::vector<LHDevice>& getDevices() const { return devices_; }
  [[nodiscard]] const LHDevice* getCurrentDevice() const { return currentDevice_; }
  [[nodiscard]] bool isLoading() const { return loading_; }

  // The first layer node of each type in pre-order, found once and cached; none
  // when the level has none.
  [[nodiscard]] LHGameWorldNode* getGameWorldNode();
  [[nodiscard]] LHUINode* getUINode();
  [[nodiscard]] LHBackUINode* getBackUINode();
  // Told by each layer as it is built into this scene's level.
  void noteLayerBuilt(const qw::Node& layer);

  // The root dictionary of an asset file beside the level ("<dir of the level>
  // <name>.plist"), loaded once and cached; none when it cannot be read.
  [[nodiscard]] LHDictionary assetInfoForFile(const std::string& assetFileName);
  [[nodiscard]] LHArray tracedFixturesWithUUID(const std::string& uuid) const;

  void addLateLoadingNode(qw::Node* node);
  void performLateLoading();

  // The physics world's gravity; set before the world exists (a level without
  // bodies never makes one), it is kept and given to the world when made.
  [[nodiscard]] qw::Vec2 getGlobalGravity() const;
  void setGlobalGravity(qw::Vec2 gravity);

  // Per image path, the editor's body description of each sprite frame.
  [[nodiscard]] bool hasEditorBodyInfoForImageFilePath(const std::string& imagePath) const;
  [[nodiscard]] const qw::Value* getEditorBodyInfoForSpriteName(const std::string& spriteName,
                                                                const std::string& imagePath) const;
  // Keeps a copy unless `value` is null or the sprite name already has one.
  void setEditorBodyInfoForSpriteName(const std::string& spriteName, const std::string& imagePath,
                                      const qw::Value* value);

  // Sprite sheets this scene has used, by image path, each the process's one
  // parsed copy of its list: the editor's frame bodies are read from it when
  // asked for, so a level pays nothing per frame of a sheet it uses.
  [[nodiscard]] bool hasReadSpriteSheet(const std::string& imagePath) const {
    return spriteSheets_.count(imagePath) != 0;
  }
  void addSpriteSheet(const std::string& imagePath, std::shared_ptr<const qw::ValueMap> list);

  // Assets being expanded right now, so one that contains itself is refused
  // instead of recursing for ever. Answers false when `assetFileName` is
  // already being expanded.
  bool beginAssetExpansion(const std::string& assetFileName);
  void endAssetExpansion(const std::string& assetFileName);

  void onEnter() override;
  void onExit() override;

  LHScene();

 protected:
  ~LHScene() override;
  void didCreatePhysicsWorld(qw::PhysicsWorld& world) override;

 private:
  void loadGameWorldRect(LHDictionary dict);
  void loadPhysicsBoundaries(LHDictionary dict);
  void createPhysicsBoundarySectionFrom(qw::Vec2 from, qw::Vec2 to, const std::string& name);
  // The rectangle text chosen by key (reference device, else "general") in
  // design units, in scene points: origin at the top-left, negative height.
  [[nodiscard]] bool designRectFromDictionary(LHDictionary dict, qw::Rect& rect) const;
  void detectPinch(const std::vector<qw::Touch*>& touches);
  [[nodiscard]] std::vector<qw::RefPtr<LHCamera>> zoomingCameras() const;
  void findTopLevelLayers();

  static LHScene* loadingScene_;  // the scene inside initWithContentOfFile, if any

  qw::WeakPtr<LHBackUINode> backUINode_;
  qw::WeakPtr<LHGameWorldNode> gameWorldNode_;
  qw::WeakPtr<LHUINode> uiNode_;
  std::vector<LHDevice> devices_;
  LHDevice* currentDevice_ = nullptr;  // one of devices_
  qw::Size designResolutionSize_;
  qw::Vec2 designOffset_;
  qw::Rect gameWorldRect_;
  qw::RefPtr<qw::EventListenerTouchAllAtOnce> touchListener_;
  qw::RefPtr<qw::EventListenerMouse> mouseListener_;
  qw::Value tracedFixtures_;  // null when the level has none
  std::map<std::string, std::map<std::string, qw::Value>> editorBodyInfo_;
  std::map<std::string, qw::ValueMap> assetInfoCache_;  // node-based: views into it stay valid
  std::vector<qw::RefPtr<qw::Node>> lateLoadingNodes_;
  std::vector<std::string> assetsBeingExpanded_;
  std::map<std::string, std::shared_ptr<const qw::ValueMap>> spriteSheets_;
  qw::Vec2 touchStartLocation_;
  std::optional<qw::Vec2> pendingGravity_;  // set while there was no world yet
  bool loading_ = false;
  bool nestedLayerBuilt_ = false;  // during the load, a layer not directly under the scene
  float previousPinchDistance_ = 0.0f;
};
