/*
 * Turns level dictionaries into a tree of engine nodes. The factory finds the keys in one pass and
 * picks a maker from the scene's subclass hook or the type table; the usual initialiser then
 * attaches the node, applies its keys and loads its children, which runs the factory again for
 * each. Two file-level records, the keys of the node being built and the parent whose children are
 * being built, are saved and restored around each level of that recursion. They are plain globals,
 * so two threads must not build nodes at once.
 */
#include "levelkit/LHNodeProtocol.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHBackUINode.h"
#include "levelkit/LHBezier.h"
#include "levelkit/LHBone.h"
#include "levelkit/LHBoneNodes.h"
#include "levelkit/LHCamera.h"
#include "levelkit/LHDevice.h"
#include "levelkit/LHDistanceJointNode.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHGearJointNode.h"
#include "levelkit/LHGravityArea.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHParallax.h"
#include "levelkit/LHParallaxLayer.h"
#include "levelkit/LHPrismaticJointNode.h"
#include "levelkit/LHPulleyJointNode.h"
#include "levelkit/LHRevoluteJointNode.h"
#include "levelkit/LHRopeJointNode.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHShape.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHSubtree.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LHUserCustomPropertiesManager.h"
#include "levelkit/LHUtils.h"
#include "levelkit/LHWater.h"
#include "levelkit/LHWeldJointNode.h"
#include "levelkit/LHWheelJointNode.h"

namespace {

using NodeMaker = qw::Node* (*)(LHDictionary, qw::Node*);

// Gives every class's nodeWithDictionary one signature, so the table can hold plain function
// pointers whatever node class is returned.
template <class T>
qw::Node* makeNode(LHDictionary dict, qw::Node* parent) {
  return T::nodeWithDictionary(dict, parent);
}

// One row of the type table. The name is the exact text of "nodeType" and need not be the class
// name: "LHTexturedShape" makes an LHShape and "LHWaves" an LHWater.
struct NodeType {
  std::string_view name;
  NodeMaker make;
  bool joint;  // made only inside a scene, listed for late loading, never answered
};

// The factory's type table, in the order the editor documents it.
constexpr std::array<NodeType, 23> kNodeTypes{{
    {"LHGameWorldNode", &makeNode<LHGameWorldNode>, false},
    {"LHBackUINode", &makeNode<LHBackUINode>, false},
    {"LHUINode", &makeNode<LHUINode>, false},
    {"LHSprite", &makeNode<LHSprite>, false},
    {"LHBone", &makeNode<LHBone>, false},
    {"LHNode", &makeNode<LHNode>, false},
    {"LHBoneNodes", &makeNode<LHBoneNodes>, false},
    {"LHCamera", &makeNode<LHCamera>, false},
    {"LHBezier", &makeNode<LHBezier>, false},
    {"LHTexturedShape", &makeNode<LHShape>, false},
    {"LHAsset", &makeNode<LHAsset>, false},
    {"LHParallax", &makeNode<LHParallax>, false},
    {"LHParallaxLayer", &makeNode<LHParallaxLayer>, false},
    {"LHRopeJoint", &makeNode<LHRopeJointNode>, true},
    {"LHWaves", &makeNode<LHWater>, false},
    {"LHAreaGravity", &makeNode<LHGravityArea>, false},
    {"LHRevoluteJoint", &makeNode<LHRevoluteJointNode>, true},
    {"LHDistanceJoint", &makeNode<LHDistanceJointNode>, true},
    {"LHWeldJoint", &makeNode<LHWeldJointNode>, true},
    {"LHPrismaticJoint", &makeNode<LHPrismaticJointNode>, true},
    {"LHWheelJoint", &makeNode<LHWheelJointNode>, true},
    {"LHPulleyJoint", &makeNode<LHPulleyJointNode>, true},
    {"LHGearJoint", &makeNode<LHGearJointNode>, true},
}};

// The node whose children are being built, and whether it is a layer or the
// scene (what unit positions depend on). Only compared by address, and only
// while that node is building its children.
struct LoadingParent {
  const qw::Node* node = nullptr;
  bool isLayerOrScene = false;
};
// Its node is null outside loadChildren; positionForNode then asks the parent itself what it is.
LoadingParent loadingParent;

// A kit node answers through its own flags, so a kit scene is recognised without the cast; a node
// without the protocol counts only when it is an engine scene.
bool isLayerOrScene(const qw::Node* node) {
  if (const LHNodeProtocol* protocol = LHGetNodeProtocol(node)) {
    return protocol->isScene() || protocol->isGameWorldNode() || protocol->isUINode() ||
           protocol->isBackUINode();
  }
  return dynamic_cast<const qw::Scene*>(node) != nullptr;
}

// The keys the factory found for the dictionary it is building a node from;
// saved and restored around each build, so children keep to their own.
struct FactoryKeys {
  // Identifies the dictionary the keys belong to; LHNodeKeys::find compares it by address.
  const qw::ValueMap* map = nullptr;
  LHNodeKeys keys;
};
FactoryKeys factoryKeys;

class FactoryKeysScope {
 public:
  FactoryKeysScope(const qw::ValueMap* map, const LHNodeKeys& keys) : outer_(factoryKeys) {
    factoryKeys = {map, keys};
  }
  // Runs on every return path of the factory. A node that asks for its keys again after building
  // its children therefore still gets its own.
  ~FactoryKeysScope() { factoryKeys = outer_; }
  FactoryKeysScope(const FactoryKeysScope&) = delete;
  FactoryKeysScope& operator=(const FactoryKeysScope&) = delete;

 private:
  FactoryKeys outer_;
};

// Walks the dictionary once and sorts each key by length, so it is compared only with names of
// that length. The result borrows pointers to the dictionary's values and must not be used after
// the dictionary is gone.
LHNodeKeys findNodeKeys(LHDictionary dict) {
  LHNodeKeys keys;
  for (const auto& [entryKey, value] : dict) {
    const qw::Value* const found = &value;
    const std::string_view key = entryKey.view();
    // Compares of a fixed size compile to a load or two instead of a call
    // each; inside each case the length test folds away.
    const auto is = [&key]<std::size_t N>(const char(&name)[N]) {
      // N counts the literal's terminating zero: "name" arrives with N = 5 and is compared over 4
      // bytes.
      return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
    };
    // A new key belongs under the case of its exact length, as "rotation" with 8 letters does
    // under 8; under any other case it would never match.
    switch (key.size()) {
      case 4:
        if (is("name"))
          keys.name = found;
        else if (is("uuid"))
          keys.uuid = found;
        else if (is("tags"))
          keys.tags = found;
        else if (is("size"))
          keys.size = found;
        break;
      case 5:
        if (is("alpha"))
          keys.alpha = found;
        else if (is("scale"))
          keys.scale = found;
        break;
      case 6:
        if (is("zOrder"))
          keys.zOrder = found;
        else if (is("anchor"))
          keys.anchor = found;
        break;
      case 8:
        if (is("rotation"))
          keys.rotation = found;
        else if (is("children"))
          keys.children = found;
        else if (is("nodeType"))
          keys.nodeType = found;
        break;
      case 10:
        if (is("spriteName"))
          keys.spriteName = found;
        else if (is("animations"))
          keys.animations = found;
        break;
      case 11:
        if (is("nodePhysics")) keys.nodePhysics = found;
        break;
      case 12:
        if (is("colorOverlay")) keys.colorOverlay = found;
        break;
      case 13:
        if (is("imageFileName")) keys.imageFileName = found;
        break;
      case 15:
        if (is("generalPosition"))
          keys.generalPosition = found;
        else if (is("devicePositions"))
          keys.devicePositions = found;
        break;
      case 16:
        if (is("userPropertyInfo"))
          keys.userPropertyInfo = found;
        else if (is("userPropertyName"))
          keys.userPropertyName = found;
        else if (is("subclassNodeType"))
          keys.subclassNodeType = found;
        break;
      case 17:
        if (is("relativeImagePath")) keys.relativeImagePath = found;
        break;
      // Keys of other lengths are passed over without a message, as are unknown names of a listed
      // length.
      default:
        break;
    }
  }
  return keys;
}

}  // namespace

LHNodeKeys LHNodeKeys::find(LHDictionary dict) {
  // Outside the factory the recorded map is null, so the first test keeps a dictionary without a
  // map from matching it. A dictionary other than the one being built, such as a nested one, is
  // scanned afresh.
  if (dict.getValueMap() && dict.getValueMap() == factoryKeys.map) return factoryKeys.keys;
  return findNodeKeys(dict);
}

LHNodeProtocol::~LHNodeProtocol() = default;

qw::Node* LHGetNode(const LHNodeProtocol* protocol) {
  if (!protocol) return nullptr;
  // The flag is separate from the pointer so that a null answer is remembered too. Asked from this
  // base's constructor, when the cast cannot yet see the engine node, it would keep that null for
  // good.
  if (!protocol->engineNodeKnown_) {
    protocol->engineNode_ = dynamic_cast<qw::Node*>(const_cast<LHNodeProtocol*>(protocol));
    protocol->engineNodeKnown_ = true;
  }
  return protocol->engineNode_;
}

LHNodeProtocol* LHGetNodeProtocol(const qw::Node* node) {
  if (!node) return nullptr;
  // The cross-cast walks the class hierarchy (about 100 ns); tree walks ask it
  // for every node. Its answer depends only on the object's dynamic type and
  // where the engine node sits in it, so it is kept per type as an offset.
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t nodeOffset = 0;      // engine node from the whole object
    std::ptrdiff_t protocolOffset = 0;  // protocol from the engine node
    bool isKitNode = false;
  };
  constexpr std::size_t kEntries = 16;
  // One cache per thread, so lookups need no lock.
  thread_local std::array<Entry, kEntries> cache{};
  thread_local std::size_t nextSlot = 0;

  auto* engineNode = const_cast<qw::Node*>(node);
  const std::type_info* type = &typeid(*engineNode);
  // A cast to a void pointer gives the start of the most derived object. If the engine node sits
  // 16 bytes into it, nodeOffset is 16.
  const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(engineNode));
  const std::ptrdiff_t nodeOffset = reinterpret_cast<const char*>(engineNode) - whole;
  for (const Entry& entry : cache) {
    // Types are compared by address: a second type_info object for the same type would only miss
    // and take the cast again. Unused slots hold a null type and match nothing.
    if (entry.type == type && entry.nodeOffset == nodeOffset) {
      // Types outside the kit are cached as well, so their nodes also skip the cast.
      if (!entry.isKitNode) return nullptr;
      // The distance between two bases is the same in every complete object of one type, so the
      // recorded offset leads to the protocol without a cast.
      return reinterpret_cast<LHNodeProtocol*>(reinterpret_cast<char*>(engineNode) + entry.protocolOffset);
    }
  }
  auto* protocol = dynamic_cast<LHNodeProtocol*>(engineNode);
  Entry& slot = cache[nextSlot];
  // Slots are reused in turn: after slot 15 comes (15 + 1) % 16 = 0, so a seventeenth entry
  // replaces the oldest.
  nextSlot = (nextSlot + 1) % kEntries;
  slot = {type, nodeOffset,
          protocol ? reinterpret_cast<char*>(protocol) - reinterpret_cast<char*>(engineNode) : 0,
          protocol != nullptr};
  return protocol;
}

bool LHNodeProtocol::containsTag(const std::string& tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

qw::Node* LHNodeProtocol::getChildNodeWithName(const std::string& name) const {
  return LHFindInSubtree(LHGetNode(this), [&name](const qw::Node& node, const LHNodeProtocol&) {
    return node.getName() == name;
  });
}

qw::Node* LHNodeProtocol::getChildNodeWithUUID(const std::string& uuid) const {
  return LHFindInSubtree(LHGetNode(this), [&uuid](const qw::Node&, const LHNodeProtocol& protocol) {
    return protocol.getUuid() == uuid;
  });
}

std::vector<qw::RefPtr<qw::Node>> LHNodeProtocol::getChildrenWithTags(const std::vector<std::string>& tags,
                                                                      bool any) const {
  // Holds references, so the nodes found stay alive even if the caller removes some from the tree
  // while going through the list.
  std::vector<qw::RefPtr<qw::Node>> taken;
  LHFindInSubtree(LHGetNode(this), [&](const qw::Node& node, const LHNodeProtocol& protocol) {
    std::size_t equalPairs = 0;
    for (const std::string& childTag : protocol.tags_) {
      for (const std::string& wanted : tags) {
        if (childTag == wanted) {
          ++equalPairs;
          if (any) break;
        }
      }
    }
    // Without `any`, the equal pairs must number as many as the wanted tags. Wanting a and b, a
    // node tagged a, b and c gives 2 of 2 and is taken; one tagged only a gives 1 and is not. An
    // empty `tags` takes every kit node below this one, or none with `any`.
    if (any ? equalPairs > 0 : equalPairs == tags.size()) taken.emplace_back(const_cast<qw::Node*>(&node));
    return false;  // visit the whole subtree
  });
  return taken;
}

qw::Node* LHNodeProtocol::createLHNodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  const LHNodeKeys keys = findNodeKeys(dict);
  // Has to be in place before a maker runs, because the new node's initialiser collects these keys
  // through LHNodeKeys::find.
  const FactoryKeysScope handover(dict.getValueMap(), keys);
  // Gives a missing "nodeType" a value to read from, so the uses below need no null test.
  static const qw::Value kNoText;
  const qw::Value& nodeTypeValue = keys.nodeType ? *keys.nodeType : kNoText;
  const std::string_view nodeType = nodeTypeValue.asStringView();
  LHScene* scene = LHScene::findScene(parent);

  // The scene supplies the makers of subclasses, so without a scene the subclass name is ignored
  // and the plain "nodeType" is built.
  if (keys.subclassNodeType && !keys.subclassNodeType->asStringView().empty() && scene) {
    const std::string& subclassType = keys.subclassNodeType->asString();
    if (LHScene::NodeCreationFunction create =
            scene->createNodeObjectForSubclassWithName(subclassType, nodeTypeValue.asString())) {
      qw::Node* node = create(dict, parent);
      // A null node casts to null and is just returned. A joint made by the scene's function is
      // put on the late-loading list and also returned.
      if (dynamic_cast<LHJointsProtocol*>(node)) scene->addLateLoadingNode(node);
      return node;
    }
    // Not fatal: after the message, the table below builds the plain type.
    qw::logToStandardOutput(
        "\n\nWARNING: Expected a class of type %s subclassed from %s but nothing was returned. Check your "
        "\"createNodeObjectForSubclassWithName\" method and make sure you return a valid creation "
        "function.\n\n",
        subclassType.c_str(), nodeTypeValue.asString().c_str());
  }

  const auto type = std::find_if(kNodeTypes.begin(), kNodeTypes.end(),
                                 [&nodeType](const NodeType& entry) { return entry.name == nodeType; });
  if (type == kNodeTypes.end()) {
    qw::logToStandardOutput("UNKNOWN NODE TYPE %s\n", nodeTypeValue.asString().c_str());
    return nullptr;
  }
  if (!type->joint) return type->make(dict, parent);
  if (!scene) return nullptr;
  if (qw::Node* joint = type->make(dict, parent)) scene->addLateLoadingNode(joint);
  // Null even when the joint was made, so a caller cannot take a null answer for a failure.
  return nullptr;
}

void LHNodeProtocol::loadChildrenFromDictionary(LHDictionary dict) {
  loadChildren(dict.objectForKey("children"));
}

void LHNodeProtocol::loadChildren(const qw::Value* childrenValue) {
  qw::Node* self = LHGetNode(this);
  if (!self) return;
  const LHArray children = LHArray::fromValue(childrenValue);
  if (children.empty()) return;
  // The children place themselves against this node: tell them what it is
  // without a cast per child.
  const LoadingParent outer = loadingParent;
  loadingParent = {self, isScene() || isGameWorldNode() || isUINode() || isBackUINode()};
  // Results are dropped because the makers attach their nodes to this one; a child that fails does
  // not stop the ones after it.
  for (std::size_t i = 0; i < children.count(); ++i) {
    (void)createLHNodeWithDictionary(children.dictAtIndex(i), self);
  }
  // This node's later siblings are placed against the outer parent, so its record must be back
  // before the next of them is built.
  loadingParent = outer;
}

void LHNodeProtocol::loadGenericInfoFromDictionary(LHDictionary dict) {
  loadGenericInfo(LHNodeKeys::find(dict));
}

void LHNodeProtocol::loadGenericInfo(const LHNodeKeys& keys) {
  qw::Node* node = LHGetNode(this);
  if (!node) return;
  // Applied in their documented order.
  if (keys.name) node->setName(keys.name->asStringView());
  // From the text in place: asString() would first give the leaf a copy of
  // its own, dropped with the tree a moment later.
  setUuid(keys.uuid ? std::string(keys.uuid->asStringView()) : std::string());

  std::vector<std::string> tags;
  const LHArray tagArray = LHArray::fromValue(keys.tags);
  tags.reserve(tagArray.count());
  for (std::size_t i = 0; i < tagArray.count(); ++i) tags.push_back(tagArray.stringAtIndex(i));
  // Set even when the key is missing, as the uuid is; the name and the keys below leave the node
  // as it was when absent.
  setTags(std::move(tags));

  applyUserProperty(LHDictionary::fromValue(keys.userPropertyInfo),
                    keys.userPropertyName ? keys.userPropertyName->asString() : std::string());

  // Must be done before the children load: positionForNode measures a nested child from its
  // parent's content size.
  if (keys.size) node->setContentSize(LHUtils::sizeFromString(keys.size->asStringView()));
  if (keys.colorOverlay) node->setColor(LHUtils::color3BFromString(keys.colorOverlay->asStringView()));
  if (keys.alpha) node->setOpacity(LHUtils::truncatedLowByte(keys.alpha->asFloat()));
  if (keys.rotation) node->setRotation(keys.rotation->asFloat());
  if (keys.zOrder) node->setLocalZOrder(keys.zOrder->asInt());
  if (keys.scale) {
    const qw::Vec2 scale = LHUtils::pointFromString(keys.scale->asStringView());
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
  }
}

void LHNodeProtocol::loadTransformationInfoFromDictionary(LHDictionary dict) {
  // Only the three keys that the transformation step reads are filled in; the others stay null and
  // are not looked at there.
  LHNodeKeys keys;
  keys.anchor = dict.objectForKey("anchor");
  keys.generalPosition = dict.objectForKey("generalPosition");
  keys.devicePositions = dict.objectForKey("devicePositions");
  loadTransformationInfo(keys);
}

void LHNodeProtocol::loadTransformationInfo(const LHNodeKeys& keys) {
  qw::Node* node = LHGetNode(this);
  if (!node) return;
  if (keys.anchor) {
    const qw::Vec2 anchor = LHUtils::pointFromString(keys.anchor->asStringView());
    // The file measures the anchor's y from the top and the engine from the bottom: 0.25 becomes
    // 0.75.
    node->setAnchorPoint({anchor.x, 1.0f - anchor.y});
  }
  // Without "generalPosition" the device positions are not read either, and the node keeps the
  // position it has.
  if (!keys.generalPosition) return;
  // The reference device's own position, when written, replaces the general one.
  std::string_view text;
  if (const LHDictionary devicePositions = LHDictionary::fromValue(keys.devicePositions)) {
    if (const qw::Value* reference = devicePositions.objectForKey(LHDevice::kReferenceKey))
      text = reference->asStringView();
  }
  // Reached with no text when the device entry is missing as well as when it is empty.
  if (text.empty()) text = keys.generalPosition->asStringView();
  // A node without a parent would be placed as a top-level one, so the loaders call addChild
  // before this step.
  node->setPosition(positionForNode(node, LHUtils::pointFromString(text)));
}

void LHNodeProtocol::loadUserPropertyWithDictionary(LHDictionary dict) {
  applyUserProperty(dict.dictForKey("userPropertyInfo"), dict.stringForKey("userPropertyName"));
}

void LHNodeProtocol::applyUserProperty(LHDictionary info, const std::string& className) {
  if (!info) return;
  std::unique_ptr<LHUserPropertyProtocol> property =
      LHUserCustomPropertiesManager::customClassInstanceWithName(className, LHGetNode(this));
  // When the manager gives no object, the property held before stays in place.
  if (!property) return;
  property->setPropertiesFromDictionary(info);
  // Stored only after it has been filled; the assignment destroys any property held before.
  userProperty_ = std::move(property);
}

qw::Vec2 LHNodeProtocol::positionForNode(const qw::Node* node, qw::Vec2 unitPoint) {
  qw::Size design;
  qw::Vec2 offset;
  if (const LHScene* scene = LHScene::findScene(node)) {
    design = scene->getDesignResolutionSize();
    offset = scene->getDesignOffset();
  }
  // A null node, like one without a parent, takes the top-level case below.
  const qw::Node* parent = node ? node->getParent() : nullptr;
  // Top-level nodes: fractions of the design area from its top-left corner.
  if (!parent || (parent == loadingParent.node ? loadingParent.isLayerOrScene : isLayerOrScene(parent))) {
    // With a design of 480 x 320 and an offset of (10, 20), the unit point (0.25, 0.25) gives x =
    // 120 + 10 = 130 and y = 320 - 80 + 20 = 260.
    return {design.width * unitPoint.x + offset.x, design.height - design.height * unitPoint.y + offset.y};
  }
  // Nested nodes: still fractions of the design size, from the parent's centre.
  const qw::Size parentSize = parent->getContentSize();
  // In a parent of 100 x 60 under the same design, (0, 0) gives the centre (50, 30), and (0.1,
  // 0.1) gives x = 48 + 50 = 98 and y = 60 - 32 - 30 = -2. The design offset is left out, since
  // the parent's own position already carries it.
  return {design.width * unitPoint.x + parentSize.width * 0.5f,
          parentSize.height - design.height * unitPoint.y - parentSize.height * 0.5f};
}

bool LHNodeProtocol::loadCommonNodeFromDictionary(LHDictionary dict, qw::Node* parent) {
  qw::Node* self = LHGetNode(this);
  if (!self) return false;
  if (parent) parent->addChild(self);
  const LHNodeKeys keys = LHNodeKeys::find(dict);
  // The generic step sets this node's size and the next its position; both come before the
  // children.
  loadGenericInfo(keys);
  loadTransformationInfo(keys);
  loadChildren(keys.children);
  // True even if some children failed, since loadChildren reports nothing back.
  return true;
}

bool LHNodeProtocol::loadLayerNodeFromDictionary(LHDictionary dict, qw::Node* parent) {
  qw::Node* self = LHGetNode(this);
  if (!self) return false;
  if (parent) parent->addChild(self);
  // The lookup starts at this node, so it relies on the addChild above. The scene hears of the
  // layer before any of its children exist.
  if (LHScene* scene = LHScene::findScene(self)) scene->noteLayerBuilt(*self);
  const LHNodeKeys keys = LHNodeKeys::find(dict);
  // The transformation step is left out on purpose of the layout: a layer sits at its parent's
  // origin whatever its "generalPosition" or "anchor" says.
  loadGenericInfo(keys);
  // Through the node's own setPosition: the game world refuses moves while its scene loads.
  self->setPosition(qw::Vec2{0.0f, 0.0f});
  loadChildren(keys.children);
  return true;
}
