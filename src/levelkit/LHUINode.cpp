/*
 * Builds the UI layer through the shared node template; the engine node's init must succeed before
 * the dictionary is loaded.
 */
#include "levelkit/LHUINode.h"

LHUINode* LHUINode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHUINode>(dict, parent);
}

bool LHUINode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  return qw::Node::init() && loadLayerNodeFromDictionary(dict, parent);
}
