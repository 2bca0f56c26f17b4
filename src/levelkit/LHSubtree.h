#pragma once
// Pre-order walk of the kit nodes below a node, without recursion: levels
// nest deeply enough that the walk should not lean on the call stack.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

// The first kit node below `root` (not root itself) for which
// `match(node, protocol)` answers true; engine nodes that are not kit nodes
// are neither matched nor descended into. None for a null root.
template <class Match>
qw::Node* LHFindInSubtree(const qw::Node* root, Match match) {
  if (!root || root->getChildren().empty()) return nullptr;  // nothing to search, nothing to allocate
  std::vector<qw::Node*> stack;
  // One allocation up front instead of a string of doublings on every search;
  // the stack holds the pending siblings along one path, rarely more than this.
  stack.reserve(std::max<std::size_t>(64, root->getChildren().size()));
  // Children are pushed in reverse so the first child is handled first.
  const auto pushChildren = [&stack](const qw::Node* node) {
    const std::vector<qw::Node*>& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  };
  pushChildren(root);
  while (!stack.empty()) {
    qw::Node* child = stack.back();
    stack.pop_back();
    const LHNodeProtocol* protocol = LHGetNodeProtocol(child);
    if (!protocol) continue;
    if (match(*child, *protocol)) return child;
    pushChildren(child);
  }
  return nullptr;
}
