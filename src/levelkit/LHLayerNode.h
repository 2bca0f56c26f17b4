#pragma once
// What the three layers of a scene (game world, UI, back UI) share: their
// creator and their loading, which attaches the layer, reads the generic
// keys, puts it at the origin of its parent and loads its children.

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

template <class Layer>
class LHLayerNode : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static Layer* nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
    return LHCreateNodeWithDictionary<Layer>(dict, parent);
  }
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent) {
    return qw::Node::init() && loadLayerNodeFromDictionary(dict, parent);
  }

 protected:
  LHLayerNode() = default;
};
