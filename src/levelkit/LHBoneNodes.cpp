/*
 * Builds a plain group node from a dictionary, answering false as soon as the engine set-up or the
 * common loading fails.
 */
#include "levelkit/LHBoneNodes.h"

LHBoneNodes* LHBoneNodes::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHBoneNodes>(dict, parent);
}

bool LHBoneNodes::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
