/*
 * Creates the backgrounds layer and loads its contents only once the engine node's init has
 * succeeded.
 */
#include "levelkit/LHBackUINode.h"

LHBackUINode* LHBackUINode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHBackUINode>(dict, parent);
}

bool LHBackUINode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  return qw::Node::init() && loadLayerNodeFromDictionary(dict, parent);
}
