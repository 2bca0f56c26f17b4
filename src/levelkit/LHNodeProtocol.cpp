#include "levelkit/LHNodeProtocol.h"

#include <algorithm>
#include <array>
#include <string_view>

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

template <class T>
qw::Node* makeNode(LHDictionary dict, qw::Node* parent) {
  return T::nodeWithDictionary(dict, parent);
}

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
LoadingParent loadingParent;

// The common keys of a node dictionary, found in one pass.
struct GenericKeys {
  const qw::Value* name = nullptr;
  const qw::Value* uuid = nullptr;
  const qw::Value* tags = nullptr;
  const qw::Value* userPropertyInfo = nullptr;
  const qw::Value* userPropertyName = nullptr;
  const qw::Value* size = nullptr;
  const qw::Value* colorOverlay = nullptr;
  const qw::Value* alpha = nullptr;
  const qw::Value* rotation = nullptr;
  const qw::Value* zOrder = nullptr;
  const qw::Value* scale = nullptr;

  void take(std::string_view key, const qw::Value& value) {
    switch (key.size()) {
      case 4:
        if (key == "name")
          name = &value;
        else if (key == "uuid")
          uuid = &value;
        else if (key == "tags")
          tags = &value;
        else if (key == "size")
          size = &value;
        break;
      case 5:
        if (key == "alpha")
          alpha = &value;
        else if (key == "scale")
          scale = &value;
        break;
      case 6:
        if (key == "zOrder") zOrder = &value;
        break;
      case 8:
        if (key == "rotation") rotation = &value;
        break;
      case 12:
        if (key == "colorOverlay") colorOverlay = &value;
        break;
      case 16:
        if (key == "userPropertyInfo")
          userPropertyInfo = &value;
        else if (key == "userPropertyName")
          userPropertyName = &value;
        break;
      default:
        break;
    }
  }
};

bool isLayerOrScene(const qw::Node* node) {
  if (const LHNodeProtocol* protocol = LHGetNodeProtocol(node)) {
    return protocol->isScene() || protocol->isGameWorldNode() || protocol->isUINode() ||
           protocol->isBackUINode();
  }
  return dynamic_cast<const qw::Scene*>(node) != nullptr;
}

}  // namespace

LHNodeProtocol::~LHNodeProtocol() = default;

qw::Node* LHGetNode(const LHNodeProtocol* protocol) {
  if (!protocol) return nullptr;
  if (!protocol->engineNodeKnown_) {
    protocol->engineNode_ = dynamic_cast<qw::Node*>(const_cast<LHNodeProtocol*>(protocol));
    protocol->engineNodeKnown_ = true;
  }
  return protocol->engineNode_;
}

LHNodeProtocol* LHGetNodeProtocol(const qw::Node* node) {
  return dynamic_cast<LHNodeProtocol*>(const_cast<qw::Node*>(node));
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
    if (any ? equalPairs > 0 : equalPairs == tags.size()) taken.emplace_back(const_cast<qw::Node*>(&node));
    return false;  // visit the whole subtree
  });
  return taken;
}

qw::Node* LHNodeProtocol::createLHNodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  const std::string& nodeType = dict.stringForKey("nodeType");
  LHScene* scene = LHScene::findScene(parent);

  const std::string& subclassType = dict.stringForKey("subclassNodeType");
  if (!subclassType.empty() && scene) {
    if (LHScene::NodeCreationFunction create =
            scene->createNodeObjectForSubclassWithName(subclassType, nodeType)) {
      qw::Node* node = create(dict, parent);
      if (dynamic_cast<LHJointsProtocol*>(node)) scene->addLateLoadingNode(node);
      return node;
    }
    qw::logToStandardOutput(
        "\n\nWARNING: Expected a class of type %s subclassed from %s but nothing was returned. Check your "
        "\"createNodeObjectForSubclassWithName\" method and make sure you return a valid creation "
        "function.\n\n",
        subclassType.c_str(), nodeType.c_str());
  }

  const auto type = std::find_if(kNodeTypes.begin(), kNodeTypes.end(),
                                 [&nodeType](const NodeType& entry) { return entry.name == nodeType; });
  if (type == kNodeTypes.end()) {
    qw::logToStandardOutput("UNKNOWN NODE TYPE %s\n", nodeType.c_str());
    return nullptr;
  }
  if (!type->joint) return type->make(dict, parent);
  if (!scene) return nullptr;
  if (qw::Node* joint = type->make(dict, parent)) scene->addLateLoadingNode(joint);
  return nullptr;
}

void LHNodeProtocol::loadChildrenFromDictionary(LHDictionary dict) {
  qw::Node* self = LHGetNode(this);
  if (!self) return;
  const LHArray children = dict.arrayForKey("children");
  if (children.empty()) return;
  // The children place themselves against this node: tell them what it is
  // without a cast per child.
  const LoadingParent outer = loadingParent;
  loadingParent = {self, isScene() || isGameWorldNode() || isUINode() || isBackUINode()};
  for (std::size_t i = 0; i < children.count(); ++i) {
    (void)createLHNodeWithDictionary(children.dictAtIndex(i), self);
  }
  loadingParent = outer;
}

void LHNodeProtocol::loadGenericInfoFromDictionary(LHDictionary dict) {
  qw::Node* node = LHGetNode(this);
  if (!node) return;
  // One pass over the dictionary finds every common key (a level holds
  // thousands of nodes, each asked for a dozen keys); they are then applied
  // in their documented order.
  GenericKeys keys;
  for (const auto& [key, value] : dict) keys.take(key, value);

  if (keys.name) node->setName(keys.name->asString());
  setUuid(keys.uuid ? keys.uuid->asString() : std::string());

  std::vector<std::string> tags;
  const LHArray tagArray = LHArray::fromValue(keys.tags);
  tags.reserve(tagArray.count());
  for (std::size_t i = 0; i < tagArray.count(); ++i) tags.push_back(tagArray.stringAtIndex(i));
  setTags(tags);

  applyUserProperty(LHDictionary::fromValue(keys.userPropertyInfo),
                    keys.userPropertyName ? keys.userPropertyName->asString() : std::string());

  if (keys.size) node->setContentSize(LHUtils::sizeFromString(keys.size->asString()));
  if (keys.colorOverlay) node->setColor(LHUtils::color3BFromString(keys.colorOverlay->asString()));
  if (keys.alpha) node->setOpacity(LHUtils::truncatedLowByte(keys.alpha->asFloat()));
  if (keys.rotation) node->setRotation(keys.rotation->asFloat());
  if (keys.zOrder) node->setLocalZOrder(keys.zOrder->asInt());
  if (keys.scale) {
    const qw::Vec2 scale = LHUtils::pointFromString(keys.scale->asString());
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
  }
}

void LHNodeProtocol::loadTransformationInfoFromDictionary(LHDictionary dict) {
  qw::Node* node = LHGetNode(this);
  if (!node) return;
  if (const qw::Value* anchorText = dict.objectForKey("anchor")) {
    const qw::Vec2 anchor = LHUtils::pointFromString(anchorText->asString());
    node->setAnchorPoint({anchor.x, 1.0f - anchor.y});
  }
  const qw::Value* general = dict.objectForKey("generalPosition");
  if (!general) return;
  qw::Vec2 position = positionForNode(node, LHUtils::pointFromString(general->asString()));
  if (const LHDictionary devicePositions = dict.dictForKey("devicePositions")) {
    const std::string& text = devicePositions.stringForKey(LHDevice::kReferenceKey);
    if (!text.empty()) position = positionForNode(node, LHUtils::pointFromString(text));
  }
  node->setPosition(position);
}

void LHNodeProtocol::loadUserPropertyWithDictionary(LHDictionary dict) {
  applyUserProperty(dict.dictForKey("userPropertyInfo"), dict.stringForKey("userPropertyName"));
}

void LHNodeProtocol::applyUserProperty(LHDictionary info, const std::string& className) {
  if (!info) return;
  std::unique_ptr<LHUserPropertyProtocol> property =
      LHUserCustomPropertiesManager::customClassInstanceWithName(className, LHGetNode(this));
  if (!property) return;
  property->setPropertiesFromDictionary(info);
  userProperty_ = std::move(property);
}

qw::Vec2 LHNodeProtocol::positionForNode(const qw::Node* node, qw::Vec2 unitPoint) {
  qw::Size design;
  qw::Vec2 offset;
  if (const LHScene* scene = LHScene::findScene(node)) {
    design = scene->getDesignResolutionSize();
    offset = scene->getDesignOffset();
  }
  const qw::Node* parent = node ? node->getParent() : nullptr;
  // Top-level nodes: fractions of the design area from its top-left corner.
  if (!parent || (parent == loadingParent.node ? loadingParent.isLayerOrScene : isLayerOrScene(parent))) {
    return {design.width * unitPoint.x + offset.x, design.height - design.height * unitPoint.y + offset.y};
  }
  // Nested nodes: still fractions of the design size, from the parent's centre.
  const qw::Size parentSize = parent->getContentSize();
  return {design.width * unitPoint.x + parentSize.width * 0.5f,
          parentSize.height - design.height * unitPoint.y - parentSize.height * 0.5f};
}

bool LHNodeProtocol::loadCommonNodeFromDictionary(LHDictionary dict, qw::Node* parent) {
  qw::Node* self = LHGetNode(this);
  if (!self) return false;
  if (parent) parent->addChild(self);
  loadGenericInfoFromDictionary(dict);
  loadTransformationInfoFromDictionary(dict);
  loadChildrenFromDictionary(dict);
  return true;
}

bool LHNodeProtocol::loadLayerNodeFromDictionary(LHDictionary dict, qw::Node* parent) {
  qw::Node* self = LHGetNode(this);
  if (!self) return false;
  if (parent) parent->addChild(self);
  loadGenericInfoFromDictionary(dict);
  // Through the node's own setPosition: the game world refuses moves while its scene loads.
  self->setPosition(qw::Vec2{0.0f, 0.0f});
  loadChildrenFromDictionary(dict);
  return true;
}
