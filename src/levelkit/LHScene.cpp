/*
 * Builds a level from its file and runs it as a scene: it picks a device, fits the design area to
 * it, builds the nodes, then applies gravity, boundaries and late loading, in that order. The
 * steps lean on shared state: the design size and offset place both rectangles, and the scene's
 * name gives the folder in which assets are looked up. Once entered, the scene forwards touches to
 * hooks, cuts ropes along a swipe, and turns pinches and wheel steps into zoom for the active
 * cameras.
 */
#include "levelkit/LHScene.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/PropertyList.h"
#include "levelkit/LHBackUINode.h"
#include "levelkit/LHCamera.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHLevelFileCache.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHRopeJointNode.h"
#include "levelkit/LHSubtree.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LHUtils.h"

namespace {

// Every level is laid out for one reference device; the others are scaled to it.
constexpr float kReferenceRatio = 1.2f;
constexpr double kReferenceScale = 1.2;
constexpr const char* kReferenceSuffix = "iphone6";
// Device ratios whose layouts are drawn at the reference ratio: the device's
// size is scaled by kReferenceScale / divisor. Ratios match exactly, as the
// level files write them.
struct RatioDrawnAtReference {
  float ratio;
  double divisor;
};
constexpr RatioDrawnAtReference kRatiosDrawnAtReference[] = {{2.0f, 2.0}, {1.8f, 1.8}, {1.0f, 1.0}};
constexpr float kGravityScale = 100.0f;       // editor gravity units to points/s²
constexpr float kBoundaryBorderWidth = 1.0f;  // points
constexpr float kPinchMinimumMove = 2.0f;     // points per event on both axes
constexpr float kPinchZoomStep = 0.2f;        // scale units per pinch event
constexpr float kWheelZoomFactor = 0.025f;    // of the current scale per wheel step

// The first kit node below `root` in pre-order (through kit nodes only) that
// answers true to `query`, as a T: the type query is a virtual call where a
// cast per node would cost several times more.
template <class T>
T* firstChildOfType(const qw::Node* root, bool (LHNodeProtocol::*query)() const) {
  return static_cast<T*>(LHFindInSubtree(root, [query](qw::Node& node, const LHNodeProtocol& protocol) {
    return (protocol.*query)() && dynamic_cast<T*>(&node) != nullptr;
  }));
}

// Size is divided by ratio later, so zero, negative, NaN and infinite values are all refused here.
bool isUsableDevice(const LHDevice& device) {
  const qw::Size size = device.getSize();
  const float ratio = device.getRatio();
  return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0.0f && size.height > 0.0f &&
         std::isfinite(ratio) && ratio > 0.0f;
}

qw::Size scaledSize(qw::Size size, double divisor, double factor) {
  return {static_cast<float>(static_cast<double>(size.width) / divisor * factor),
          static_cast<float>(static_cast<double>(size.height) / divisor * factor)};
}

}  // namespace

LHScene* LHScene::loadingScene_ = nullptr;

LHScene::LHScene() = default;
LHScene::~LHScene() = default;

LHScene* LHScene::createWithContentOfFile(const std::string& fileName) {
  return qw::createAutoreleasedWith<LHScene>(
      [&](LHScene& scene) { return scene.initWithContentOfFile(fileName); });
}

// Climbs to the top of the tree and takes that if it is a scene. If not, the node itself is tried,
// which covers a scene hung under some other root; a plain node in such a tree gets null.
LHScene* LHScene::findScene(const qw::Node* node) {
  if (!node) return nullptr;
  const qw::Node* root = node;
  while (root->getParent()) root = root->getParent();
  // Every node of a level asks while the level loads: a pointer test then.
  if (loadingScene_ && root == loadingScene_) return loadingScene_;
  if (auto* scene = dynamic_cast<LHScene*>(const_cast<qw::Node*>(root))) return scene;
  return dynamic_cast<LHScene*>(const_cast<qw::Node*>(node));
}

// Running out of memory while building is this file's refusal, not the game's end.
bool LHScene::initWithContentOfFile(const std::string& fileName) try {
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  const std::string fullPath = files.fullPathForFilename(fileName);
  if (fullPath.empty()) {
    qw::logToStandardOutput("\nERROR: Could not load level file %s. The file located at %s doesn't exist.\n",
                            fileName.c_str(), fullPath.c_str());
    return false;
  }
  const std::shared_ptr<const qw::Value> parsed = LHLevelFileCache::getInstance().read(fileName, fullPath);
  const qw::Value& root = *parsed;
  if (!root.isMap()) {
    qw::logToStandardOutput(
        "\nERROR: Could not load level file %s. The file located at %s does not appear to be valid.\n",
        fileName.c_str(), fullPath.c_str());
    return false;
  }
  const LHDictionary dict(root.asValueMap());

  (void)dict.intForKey("aspect");  // always fit-inside
  designResolutionSize_ = dict.sizeForKey("designResolution");

  const LHArray deviceEntries = dict.arrayForKey("devices");
  devices_.clear();
  // currentDevice_ points into devices_, so it is dropped along with the old entries; nothing may
  // add to devices_ once the pointer is set again below.
  currentDevice_ = nullptr;
  for (std::size_t i = 0; i < deviceEntries.count(); ++i) devices_.emplace_back(deviceEntries.dictAtIndex(i));
  LHDevice* device = LHDevice::currentDeviceFromArray(std::span<LHDevice>(devices_));
  // A chosen entry without a usable size or ratio cannot scale the design area.
  if (!device || !isUsableDevice(*device)) {
    qw::logToStandardOutput("\nERROR: Level doesn't contain valid devices.");
    devices_.clear();
    return false;
  }

  qw::Size workingSize = device->getSize();
  float workingRatio = device->getRatio();
  for (const RatioDrawnAtReference& entry : kRatiosDrawnAtReference) {
    if (device->getRatio() != entry.ratio) continue;
    device->setRatio(kReferenceRatio);
    workingRatio = kReferenceRatio;
    // A device of 1000 by 600 at ratio 2 becomes 1000 / 2 · 1.2 = 600 by 360 at ratio 1.2, which
    // still leaves a scene of about 500 by 300 points.
    workingSize = scaledSize(workingSize, entry.divisor, kReferenceScale);
    break;  // the reference ratio is in no entry: only the first match applies
  }
  device->setSuffix(kReferenceSuffix);

  const qw::Size sceneSize{workingSize.width / workingRatio, workingSize.height / workingRatio};
  qw::Director& director = qw::Director::getInstance();
  director.setContentScaleFactor(workingRatio);
  director.setDesignResolutionSize(sceneSize.width + 1.0f, sceneSize.height);
  // Centres the design area: a 480 by 320 design in a 568 by 320 scene gets (44, 0). A design
  // larger than the scene gets a negative offset.
  designOffset_ = {(sceneSize.width - designResolutionSize_.width) / 2.0f,
                   (sceneSize.height - designResolutionSize_.height) / 2.0f};

  if (!qw::Scene::initWithPhysics()) return false;

  loading_ = true;
  // A level may be built while another one is loading: the outer scene is remembered here and put
  // back after late loading. Until then findScene() can compare pointers instead of casting.
  LHScene* const outerLoadingScene = std::exchange(loadingScene_, this);
  // Layers found by an earlier load would hide the new ones, because the getters search only when
  // these are empty.
  backUINode_.reset();
  gameWorldNode_.reset();
  uiNode_.reset();
  nestedLayerBuilt_ = false;
  currentDevice_ = device;

  loadGenericInfoFromDictionary(dict);
  setContentSize(sceneSize);
  setPosition(0.0f, 0.0f);
  // Must come before the children are built: assetInfoForFile() takes the level's folder from the
  // name.
  setName(fileName);

  if (const qw::Value* fixtures = dict.objectForKey("tracedFixtures")) tracedFixtures_ = *fixtures;

  (void)dict.colorForKey("backgroundColor");  // screens always clear to black
  director.setClearColor({0, 0, 0, 255});

  loadGameWorldRect(dict);
  loadChildrenFromDictionary(dict);
  // A layer deeper in the tree can come first in pre-order, so in that case the search is left to
  // the getters.
  if (!nestedLayerBuilt_) findTopLevelLayers();

  if (dict.boolForKey("useGlobalGravity")) {
    const qw::Vec2 direction = dict.pointForKey("globalGravityDirection");
    const float force = dict.floatForKey("globalGravityForce");
    // Direction (0, -1) with force 2 becomes (0, -200). If the physics world does not exist yet,
    // the value waits for it.
    setGlobalGravity(direction * force * kGravityScale);
  }

  // After the children, because the edges are hung on the game world layer if there is one.
  loadPhysicsBoundaries(dict);
  // Last, when the whole tree stands, so that joints can find the nodes they connect.
  performLateLoading();
  loadingScene_ = outerLoadingScene;
  loading_ = false;
  return true;
} catch (const std::bad_alloc&) {
  qw::logToStandardOutput("\nERROR: Could not load level file %s: out of memory while building it.\n",
                          fileName.c_str());
  loading_ = false;
  if (loadingScene_ == this) loadingScene_ = nullptr;
  return false;
}

// --- layout --------------------------------------------------------------------------

bool LHScene::designRectFromDictionary(LHDictionary dict, qw::Rect& rect) const {
  // The reference device's entry wins over "general". An empty text leaves rect untouched and
  // returns false, and both callers then skip their rectangle.
  const std::string& text =
      dict.stringForKey(dict.containsKey(LHDevice::kReferenceKey) ? LHDevice::kReferenceKey : "general");
  if (text.empty()) return false;
  rect = LHUtils::rectFromString(text);
  return true;
}

void LHScene::loadGameWorldRect(LHDictionary dict) {
  const LHDictionary gameWorld = dict.dictForKey("gameWorld");
  qw::Rect units;
  if (!gameWorld || !designRectFromDictionary(gameWorld, units)) return;
  const float width = designResolutionSize_.width;
  const float height = designResolutionSize_.height;
  // The file measures in fractions of the design area from its top left, y down, while points here
  // go y up. With a 480 by 320 design and offset (44, 0), {0, 0, 1, 1} becomes origin (44, 320)
  // and size (480, -320). The negative height is kept, so the origin is the top left corner.
  gameWorldRect_ = {units.origin.x * width + designOffset_.x,
                    (1.0f - units.origin.y) * height + designOffset_.y, units.size.width * width,
                    -units.size.height * height};
}

void LHScene::loadPhysicsBoundaries(LHDictionary dict) {
  const LHDictionary boundaries = dict.dictForKey("physicsBoundaries");
  qw::Rect units;
  if (!boundaries || !designRectFromDictionary(boundaries, units)) return;
  const float width = designResolutionSize_.width;
  const float height = designResolutionSize_.height;
  const qw::Rect rect{units.origin.x * width + designOffset_.x,
                      height - units.origin.y * height + designOffset_.y, units.size.width * width,
                      -units.size.height * height};
  const float minX = rect.origin.x;
  const float maxX = rect.origin.x + rect.size.width;
  // With the numbers of the example in loadGameWorldRect(), minY is 320 and maxY is 0: the height
  // is negative, which is why minY carries the top section and maxY the bottom one.
  const float minY = rect.origin.y;
  const float maxY = rect.origin.y + rect.size.height;
  createPhysicsBoundarySectionFrom({minX, minY}, {maxX, minY}, "LHPhysicsTopBoundary");
  createPhysicsBoundarySectionFrom({maxX, minY}, {maxX, maxY}, "LHPhysicsRightBoundary");
  createPhysicsBoundarySectionFrom({maxX, maxY}, {minX, maxY}, "LHPhysicsBottomBoundary");
  createPhysicsBoundarySectionFrom({minX, maxY}, {minX, minY}, "LHPhysicsLeftBoundary");
}

void LHScene::createPhysicsBoundarySectionFrom(qw::Vec2 from, qw::Vec2 to, const std::string& name) {
  LHNode* edge = LHNode::createWithName(name);
  if (!edge) return;
  edge->setPhysicsBody(qw::PhysicsBody::createEdgeSegment(from, to, kBoundaryBorderWidth), this);
  // A level without a game world layer keeps its edges on the scene itself.
  qw::Node* holder = getGameWorldNode();
  (holder ? holder : static_cast<qw::Node*>(this))->addChild(edge);
}

std::string LHScene::getCurrentDeviceSuffix() const {
  if (currentDevice_) return currentDevice_->getSuffix();
  const LHDevice* device = LHDevice::currentDeviceFromArray(std::span<const LHDevice>(devices_));
  return device ? device->getSuffix() : std::string();
}

// Searched for on first use and then kept. A level without the layer is walked again on each call,
// since a null result is not remembered.
LHGameWorldNode* LHScene::getGameWorldNode() {
  if (!gameWorldNode_)
    gameWorldNode_ = firstChildOfType<LHGameWorldNode>(this, &LHNodeProtocol::isGameWorldNode);
  return gameWorldNode_.get();
}

LHUINode* LHScene::getUINode() {
  if (!uiNode_) uiNode_ = firstChildOfType<LHUINode>(this, &LHNodeProtocol::isUINode);
  return uiNode_.get();
}

LHBackUINode* LHScene::getBackUINode() {
  if (!backUINode_) backUINode_ = firstChildOfType<LHBackUINode>(this, &LHNodeProtocol::isBackUINode);
  return backUINode_.get();
}

// Counts on the layer already having its parent; one without a parent is taken as nested, which
// only costs the later tree walk.
void LHScene::noteLayerBuilt(const qw::Node& layer) {
  if (loading_ && layer.getParent() != this) nestedLayerBuilt_ = true;
}

// When every layer of the level sits directly under the scene, as the editor
// writes them, the first of each type among the scene's children is the first
// in pre-order too: found here, screens asking for their layers do not walk
// every node of the level (the map's walk cost a tenth of its build).
void LHScene::findTopLevelLayers() {
  for (qw::Node* child : getChildren()) {
    const LHNodeProtocol* protocol = LHGetNodeProtocol(child);
    if (!protocol) continue;
    if (!gameWorldNode_ && protocol->isGameWorldNode()) {
      if (auto* layer = dynamic_cast<LHGameWorldNode*>(child)) gameWorldNode_ = layer;
    } else if (!uiNode_ && protocol->isUINode()) {
      if (auto* layer = dynamic_cast<LHUINode*>(child)) uiNode_ = layer;
    } else if (!backUINode_ && protocol->isBackUINode()) {
      if (auto* layer = dynamic_cast<LHBackUINode*>(child)) backUINode_ = layer;
    }
  }
}

// --- assets, fixtures, late loading, bodies ---------------------------------------------

LHDictionary LHScene::assetInfoForFile(const std::string& assetFileName) {
  // Keyed by asset name alone, which is enough because the folder comes from this level's name.
  // Files that are not found or hold no map are not remembered, so they are tried again on the
  // next call.
  if (auto cached = assetInfoCache_.find(assetFileName); cached != assetInfoCache_.end())
    return cached->second;

  qw::FileUtils& files = *qw::FileUtils::getInstance();
  const std::string path = LHUtils::removeLastPathComponent(getName()) + assetFileName + ".plist";
  const std::string fullPath = files.fullPathForFilename(path);
  if (fullPath.empty()) return {};
  qw::Value root = qw::PropertyList::read(files.getStringFromFile(fullPath), fullPath);
  qw::ValueMap* map = root.getValueMapIfAny();
  if (!map) return {};
  return assetInfoCache_.emplace(assetFileName, std::move(*map)).first->second;
}

LHArray LHScene::tracedFixturesWithUUID(const std::string& uuid) const {
  if (tracedFixtures_.isNull()) return {};
  return LHArray::fromValue(tracedFixtures_.asValueMap().get(uuid));
}

void LHScene::addLateLoadingNode(qw::Node* node) {
  // The list holds a reference, so a listed node lives until late loading has run even if it
  // leaves the tree before.
  if (node) lateLoadingNodes_.emplace_back(node);
}

void LHScene::performLateLoading() {
  // Taken out first: a node's late loading may list more nodes, which then
  // wait for a later run.
  std::vector<qw::RefPtr<qw::Node>> nodes = std::exchange(lateLoadingNodes_, {});
  for (const qw::RefPtr<qw::Node>& node : nodes) {
    if (LHNodeProtocol* protocol = LHGetNodeProtocol(node.get())) (void)protocol->lateLoading();
  }
}

// The world's own value if there is one, else the value waiting for it or the engine's default.
// Without physics it is zero, and setGlobalGravity() then drops what it is given.
qw::Vec2 LHScene::getGlobalGravity() const {
  if (const qw::PhysicsWorld* world = findPhysicsWorld()) return world->getGravity();
  if (!hasPhysics()) return {};
  return pendingGravity_.value_or(qw::Vec2{0.0f, qw::PhysicsWorld::kDefaultGravityY});
}

void LHScene::setGlobalGravity(qw::Vec2 gravity) {
  if (qw::PhysicsWorld* world = findPhysicsWorld()) {
    world->setGravity(gravity);
  } else if (hasPhysics()) {
    pendingGravity_ = gravity;
  }
}

void LHScene::didCreatePhysicsWorld(qw::PhysicsWorld& world) {
  // Gravity set before the world existed is handed over once; after that both accessors go to the
  // world directly.
  if (pendingGravity_) world.setGravity(*std::exchange(pendingGravity_, std::nullopt));
}

namespace {

// A frame's "body" in a sheet's list, or none.
const qw::Value* sheetBody(const qw::ValueMap& list, const std::string& spriteName) {
  // Each step yields null when its level is absent or not a map, and a body stored as null counts
  // as none too.
  const qw::Value* frames = list.get("frames");
  const qw::ValueMap* frameMap = frames && frames->isMap() ? &frames->asValueMap() : nullptr;
  const qw::Value* frame = frameMap ? frameMap->get(spriteName) : nullptr;
  const qw::Value* body = frame && frame->isMap() ? frame->asValueMap().get("body") : nullptr;
  return body && !body->isNull() ? body : nullptr;
}

}  // namespace

void LHScene::addSpriteSheet(const std::string& imagePath, std::shared_ptr<const qw::ValueMap> list) {
  if (list) spriteSheets_.insert_or_assign(imagePath, std::move(list));
}

bool LHScene::hasEditorBodyInfoForImageFilePath(const std::string& imagePath) const {
  // An entry here holds at least one sprite, because setEditorBodyInfoForSpriteName() creates it
  // together with its first body. A sheet may list frames without any body, so its frames have to
  // be looked through.
  if (editorBodyInfo_.find(imagePath) != editorBodyInfo_.end()) return true;
  const auto sheet = spriteSheets_.find(imagePath);
  if (sheet == spriteSheets_.end()) return false;
  const qw::Value* frames = sheet->second->get("frames");
  if (!frames || !frames->isMap()) return false;
  for (const auto& [name, frame] : frames->asValueMap()) {
    if (sheetBody(*sheet->second, name.str())) return true;
  }
  return false;
}

const qw::Value* LHScene::getEditorBodyInfoForSpriteName(const std::string& spriteName,
                                                         const std::string& imagePath) const {
  // Bodies set one by one come before those of the sheet. The pointer leads into the scene's maps
  // or the sheet's list, so do not keep it past an addSpriteSheet() for the same image.
  if (const auto path = editorBodyInfo_.find(imagePath); path != editorBodyInfo_.end()) {
    if (const auto sprite = path->second.find(spriteName); sprite != path->second.end())
      return &sprite->second;
  }
  const auto sheet = spriteSheets_.find(imagePath);
  return sheet == spriteSheets_.end() ? nullptr : sheetBody(*sheet->second, spriteName);
}

void LHScene::setEditorBodyInfoForSpriteName(const std::string& spriteName, const std::string& imagePath,
                                             const qw::Value* value) {
  // The first body for a sprite stays, whether it was set here or comes from a sheet; later ones
  // are ignored.
  if (!value || value->isNull() || getEditorBodyInfoForSpriteName(spriteName, imagePath)) return;
  editorBodyInfo_[imagePath].emplace(spriteName, *value);
}

// Treats the list as a stack of the assets now being built. If A contains B and B contains A, the
// second A is refused and the endless nesting stops there. Each true must be matched by
// endAssetExpansion(); a false must not, or it would remove the entry of the outer expansion.
bool LHScene::beginAssetExpansion(const std::string& assetFileName) {
  if (std::find(assetsBeingExpanded_.begin(), assetsBeingExpanded_.end(), assetFileName) !=
      assetsBeingExpanded_.end()) {
    qw::logToStandardOutput("WARNING: asset %s contains itself (in level %s); its nodes are not built again.",
                            assetFileName.c_str(), getName().c_str());
    return false;
  }
  assetsBeingExpanded_.push_back(assetFileName);
  return true;
}

void LHScene::endAssetExpansion(const std::string& assetFileName) {
  const auto it = std::find(assetsBeingExpanded_.rbegin(), assetsBeingExpanded_.rend(), assetFileName);
  // A reverse iterator's base() is one past its element, so the step forward makes erase() hit the
  // element itself. The latest entry of that name goes; a name not listed changes nothing.
  if (it != assetsBeingExpanded_.rend()) assetsBeingExpanded_.erase(std::next(it).base());
}

// --- hooks ------------------------------------------------------------------------------

LHScene::NodeCreationFunction LHScene::createNodeObjectForSubclassWithName(
    const std::string& subclassTypeName, const std::string& lhTypeName) {
  (void)subclassTypeName;
  (void)lhTypeName;
  return {};
}

void LHScene::didFinishedPlayingAnimation(LHAnimation* animation) { (void)animation; }
void LHScene::didFinishedRepetitionOnAnimation(LHAnimation* animation) { (void)animation; }
void LHScene::didCutRopeJoint(LHRopeJointNode* rope) { (void)rope; }

bool LHScene::usesRealJoints() const { return LHJointsProtocol::realJointsEnabled(); }

bool LHScene::onTouchBegan(qw::Touch* touch) {
  (void)touch;
  return true;
}
void LHScene::onTouchMoved(qw::Touch* touch) { (void)touch; }
void LHScene::onTouchEnded(qw::Touch* touch) { (void)touch; }
void LHScene::onTouchCancelled(qw::Touch* touch) { (void)touch; }

// --- touch forwarding -------------------------------------------------------------------------

void LHScene::onEnter() {
  // Listeners are made anew on each entry and their callbacks hold `this`, so onExit() has to
  // remove them before the scene can go.
  touchListener_ = qw::EventListenerTouchAllAtOnce::create();
  touchListener_->onTouchesBegan = [this](const std::vector<qw::Touch*>& touches) {
    onTouchesBegan(touches);
  };
  touchListener_->onTouchesMoved = [this](const std::vector<qw::Touch*>& touches) {
    onTouchesMoved(touches);
  };
  touchListener_->onTouchesEnded = [this](const std::vector<qw::Touch*>& touches) {
    onTouchesEnded(touches);
  };
  touchListener_->onTouchesCancelled = [this](const std::vector<qw::Touch*>& touches) {
    onTouchesCancelled(touches);
  };
  eventDispatcher_->addEventListenerWithSceneGraphPriority(touchListener_, this);

  mouseListener_ = qw::EventListenerMouse::create();
  mouseListener_->onMouseScroll = [this](float scrollX, float scrollY, qw::Vec2 location) {
    onMouseScroll(scrollX, scrollY, location);
  };
  eventDispatcher_->addEventListenerWithFixedPriority(mouseListener_, kMouseListenerPriority);

  qw::Scene::onEnter();
}

void LHScene::onExit() {
  if (touchListener_) eventDispatcher_->removeEventListener(touchListener_);
  if (mouseListener_) eventDispatcher_->removeEventListener(mouseListener_);
  touchListener_.reset();
  mouseListener_.reset();
  qw::Scene::onExit();
}

void LHScene::onTouchesBegan(const std::vector<qw::Touch*>& touches) {
  if (touches.empty()) return;
  // Kept as the start of a possible cut: onTouchesEnded() joins it to the lift point with one
  // straight line, whatever path the finger took.
  touchStartLocation_ = touches.front()->getLocation();
  (void)onTouchBegan(touches.front());
}

void LHScene::onTouchesMoved(const std::vector<qw::Touch*>& touches) {
  if (touches.empty()) return;
  onTouchMoved(touches.front());
  if (touches.size() >= 2) detectPinch(touches);
}

void LHScene::onTouchesEnded(const std::vector<qw::Touch*>& touches) {
  if (touches.empty()) return;
  const qw::Vec2 end = touches.front()->getLocation();
  // Before the hook, so onTouchEnded() sees ropes already cut. Cancelled touches cut nothing.
  for (LHRopeJointNode* rope : getChildrenOfType<LHRopeJointNode>()) {
    if (rope->canBeCut()) rope->cutWithLineFromPointA(touchStartLocation_, end);
  }
  onTouchEnded(touches.front());
}

void LHScene::onTouchesCancelled(const std::vector<qw::Touch*>& touches) {
  if (touches.empty()) return;
  onTouchCancelled(touches.front());
}

void LHScene::detectPinch(const std::vector<qw::Touch*>& touches) {
  const qw::Touch& first = *touches[0];
  const qw::Touch& second = *touches[1];
  const qw::Vec2 firstDelta = first.getDelta();
  const qw::Vec2 secondDelta = second.getDelta();
  const auto barelyMoved = [](qw::Vec2 delta) {
    return std::fabs(delta.x) < kPinchMinimumMove && std::fabs(delta.y) < kPinchMinimumMove;
  };
  // A finger counts as still when it moved less than 2 points on both axes: (1, 1.5) does, (1, 3)
  // does not. If either is still, the stored distance is left as it was.
  if (barelyMoved(firstDelta) || barelyMoved(secondDelta)) return;

  const float distance = first.getLocation().distance(second.getLocation());
  const auto opposite = [](float a, float b) { return (a > 0.0f && b < 0.0f) || (a < 0.0f && b > 0.0f); };
  // Fingers going the same way are a drag, not a pinch. Deltas (-4, 0) and (4, 0) that widen 100
  // points to 108 report a delta of 8, not closing; a stored 0 means there is no distance to
  // compare with yet.
  if (previousPinchDistance_ != 0.0f &&
      (opposite(firstDelta.x, secondDelta.x) || opposite(firstDelta.y, secondDelta.y))) {
    const qw::Vec2 middle = (first.getLocation() + second.getLocation()) * 0.5f;
    didPinchAtLocation(middle, distance - previousPinchDistance_, distance < previousPinchDistance_);
  }
  previousPinchDistance_ = distance;
}

std::vector<qw::RefPtr<LHCamera>> LHScene::zoomingCameras() const {
  std::vector<qw::RefPtr<LHCamera>> cameras = getChildrenOfType<LHCamera>();
  std::erase_if(cameras, [](const qw::RefPtr<LHCamera>& camera) {
    return !(camera->isActive() && camera->usePinchOrScrollWheelToZoom());
  });
  return cameras;
}

void LHScene::didPinchAtLocation(qw::Vec2 location, float delta, bool closing) {
  (void)closing;
  const qw::Vec2 center = convertToNodeSpace(location);
  for (LHCamera* camera : zoomingCameras()) {
    // Only the sign of delta counts: 8 and 1 both add 0.2, and a delta of exactly 0 also zooms in.
    camera->pinchZoomWithScaleDeltaAndCenter(delta < 0.0f ? -kPinchZoomStep : kPinchZoomStep, center);
  }
}

void LHScene::onMouseScroll(float scrollX, float scrollY, qw::Vec2 location) {
  (void)scrollX;
  if (scrollY == 0.0f) return;  // wheel events only
  std::vector<qw::RefPtr<LHCamera>> cameras = zoomingCameras();
  LHGameWorldNode* gameWorld = getGameWorldNode();
  if (cameras.empty() || !gameWorld) return;
  const float scale = gameWorld->getScale();
  // This is the change of scale, not the new scale: at scale 2 one event gives +0.05 or -0.05,
  // whatever the size of scrollY. The scale is read once, so several cameras get the same step.
  const float step = scrollY > 0.0f ? (scale + scale * kWheelZoomFactor) - scale
                                    : (scale - scale * kWheelZoomFactor) - scale;
  const qw::Vec2 center = convertToNodeSpace(location);
  for (LHCamera* camera : cameras) camera->pinchZoomWithScaleDeltaAndCenter(step, center);
}
