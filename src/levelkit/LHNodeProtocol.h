#pragma once
// What every level-kit node carries besides its engine node: a uuid, tags, an
// optional user property, the reading of the common node keys, the node
// factory keyed by "nodeType", and lookups in its subtree.
//
// It is the second base of every kit class, after the engine node class;
// LHGetNode and LHGetNodeProtocol cross between the two.
//
// Lookups descend only through kit nodes: an engine node the game added itself
// is neither found nor searched below.

#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"
#include "levelkit/LHUserPropertyProtocol.h"

// The keys a node's loaders read, found in one pass over its dictionary: a
// level holds hundreds of nodes, each asked for about fifteen keys, and one
// pass costs less than three searches. Null for a missing key.
struct LHNodeKeys {
  const qw::Value* nodeType = nullptr;
  const qw::Value* subclassNodeType = nullptr;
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
  const qw::Value* anchor = nullptr;
  const qw::Value* generalPosition = nullptr;
  const qw::Value* devicePositions = nullptr;
  const qw::Value* children = nullptr;
  const qw::Value* nodePhysics = nullptr;
  const qw::Value* animations = nullptr;
  const qw::Value* imageFileName = nullptr;
  const qw::Value* relativeImagePath = nullptr;
  const qw::Value* spriteName = nullptr;

  // While the node factory builds a node, the keys it found for that node's
  // dictionary are handed back here instead of a second pass.
  [[nodiscard]] static LHNodeKeys find(LHDictionary dict);
};

class LHNodeProtocol {
 public:
  virtual ~LHNodeProtocol();
  LHNodeProtocol(const LHNodeProtocol&) = delete;
  LHNodeProtocol& operator=(const LHNodeProtocol&) = delete;

  [[nodiscard]] virtual const std::string& getUuid() const { return uuid_; }
  virtual void setUuid(std::string uuid) { uuid_ = std::move(uuid); }
  [[nodiscard]] virtual std::vector<std::string> getTags() const { return tags_; }
  virtual void setTags(std::vector<std::string> tags) { tags_ = std::move(tags); }
  [[nodiscard]] virtual bool containsTag(const std::string& tag) const;
  [[nodiscard]] virtual LHUserPropertyProtocol* getUserProperty() const { return userProperty_.get(); }

  // Runs once the whole tree exists (joints find their nodes there).
  virtual bool lateLoading() { return true; }

  // Depth-first, pre-order below this node; the node itself is never compared.
  [[nodiscard]] virtual qw::Node* getChildNodeWithName(const std::string& name) const;
  [[nodiscard]] virtual qw::Node* getChildNodeWithUUID(const std::string& uuid) const;
  // Kit nodes of the subtree whose tags match any (or all) of `tags`.
  [[nodiscard]] virtual std::vector<qw::RefPtr<qw::Node>> getChildrenWithTags(
      const std::vector<std::string>& tags, bool any) const;

  [[nodiscard]] virtual bool isScene() const { return false; }
  [[nodiscard]] virtual bool isBackUINode() const { return false; }
  [[nodiscard]] virtual bool isGameWorldNode() const { return false; }
  [[nodiscard]] virtual bool isUINode() const { return false; }
  [[nodiscard]] virtual bool isSprite() const { return false; }
  [[nodiscard]] virtual bool isAsset() const { return false; }
  [[nodiscard]] virtual bool isBone() const { return false; }
  [[nodiscard]] virtual bool isBoneNodes() const { return false; }
  [[nodiscard]] virtual bool isNode() const { return false; }
  [[nodiscard]] virtual bool isBezier() const { return false; }
  [[nodiscard]] virtual bool isShape() const { return false; }
  [[nodiscard]] virtual bool isJoint() const { return false; }
  [[nodiscard]] virtual bool isCamera() const { return false; }
  [[nodiscard]] virtual bool isParallax() const { return false; }
  [[nodiscard]] virtual bool isParallaxLayer() const { return false; }
  [[nodiscard]] virtual bool isRopeJointNode() const { return false; }
  [[nodiscard]] virtual bool isRevoluteJointNode() const { return false; }
  [[nodiscard]] virtual bool isDistanceJointNode() const { return false; }
  [[nodiscard]] virtual bool isLHWeldJointNode() const { return false; }
  [[nodiscard]] virtual bool isPrismaticJointNode() const { return false; }
  [[nodiscard]] virtual bool isWheelJointNode() const { return false; }
  [[nodiscard]] virtual bool isPulleyJointNode() const { return false; }
  [[nodiscard]] virtual bool isGearJointNode() const { return false; }
  [[nodiscard]] virtual bool isWater() const { return false; }
  [[nodiscard]] virtual bool isGravityArea() const { return false; }

  // Every node of class T in the subtree, pre-order: each child is tested
  // before its own subtree, and only kit nodes are descended into.
  template <class T>
  [[nodiscard]] std::vector<qw::RefPtr<T>> getChildrenOfType() const;

  // The node factory: the new node (already attached to `parent`), or none for
  // joints and ropes (made and put on the scene's late-loading list), unknown
  // types and nodes that failed to load.
  static qw::Node* createLHNodeWithDictionary(LHDictionary dict, qw::Node* parent);

  // Runs the factory for every entry of "children", in order, with this node as
  // the parent.
  void loadChildrenFromDictionary(LHDictionary dict);
  // "name", "uuid", "tags", the user property, "size", "colorOverlay",
  // "alpha", "rotation", "zOrder", "scale".
  void loadGenericInfoFromDictionary(LHDictionary dict);
  // "anchor", then "generalPosition" or its per-device replacement.
  void loadTransformationInfoFromDictionary(LHDictionary dict);
  void loadUserPropertyWithDictionary(LHDictionary dict);

  // Editor units (fractions of the design size, y downward) to a position in
  // the node's parent (see the .cpp for the two cases).
  [[nodiscard]] static qw::Vec2 positionForNode(const qw::Node* node, qw::Vec2 unitPoint);

 protected:
  LHNodeProtocol() = default;

  // The usual body of a kit node that holds only the common keys and its
  // children: attach, generic step, transformation step, children.
  bool loadCommonNodeFromDictionary(LHDictionary dict, qw::Node* parent);
  // The body of the three layers (game world, UI, back UI): attach, generic
  // step, at the origin of the parent, children.
  bool loadLayerNodeFromDictionary(LHDictionary dict, qw::Node* parent);

  // The steps above, from keys already found.
  void loadGenericInfo(const LHNodeKeys& keys);
  void loadTransformationInfo(const LHNodeKeys& keys);
  void loadChildren(const qw::Value* children);

  // For creators that know their node: spares the cross-cast of LHGetNode.
  void bindEngineNode(qw::Node* node) const {
    engineNode_ = node;
    engineNodeKnown_ = true;
  }

 private:
  friend qw::Node* LHGetNode(const LHNodeProtocol* protocol);
  template <class T>
  friend T* LHCreateNodeWithDictionary(LHDictionary dict, qw::Node* parent);

  void applyUserProperty(LHDictionary info, const std::string& className);

  std::string uuid_;
  std::vector<std::string> tags_;
  std::unique_ptr<LHUserPropertyProtocol> userProperty_;
  // The engine node carrying this protocol, found once: the cross-cast costs
  // more than reading most keys, and loading asks for it several times a node.
  mutable qw::Node* engineNode_ = nullptr;
  mutable bool engineNodeKnown_ = false;
};

// The engine node that carries a protocol, and the protocol of an engine node
// (none for nodes that are not kit nodes). Neither may be asked while the
// object is being constructed or destroyed.
[[nodiscard]] qw::Node* LHGetNode(const LHNodeProtocol* protocol);
[[nodiscard]] LHNodeProtocol* LHGetNodeProtocol(const qw::Node* node);

// Makes a kit node of class T from its dictionary the way every class's
// nodeWithDictionary does: shared on success, destroyed (and detached, if its
// initialiser got as far as attaching it) on failure.
template <class T>
[[nodiscard]] T* LHCreateNodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  T* node = new T();
  static_cast<const LHNodeProtocol*>(node)->bindEngineNode(static_cast<qw::Node*>(node));
  if (node->initWithDictionary(dict, parent)) {
    node->autorelease();
    return node;
  }
  if (node->getParent()) node->removeFromParentAndCleanup(true);
  node->release();
  return nullptr;
}

template <class T>
std::vector<qw::RefPtr<T>> LHNodeProtocol::getChildrenOfType() const {
  std::vector<qw::RefPtr<T>> found;
  const qw::Node* self = LHGetNode(this);
  if (!self) return found;
  std::vector<const qw::Node*> stack;
  // Pre-order without recursion: children are pushed in reverse so the first
  // child is handled first.
  const auto pushChildren = [&stack](const qw::Node* node) {
    const std::vector<qw::Node*>& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  };
  pushChildren(self);
  while (!stack.empty()) {
    const qw::Node* child = stack.back();
    stack.pop_back();
    if (auto* typed = dynamic_cast<T*>(const_cast<qw::Node*>(child))) found.emplace_back(typed);
    if (LHGetNodeProtocol(child)) pushChildren(child);
  }
  return found;
}
