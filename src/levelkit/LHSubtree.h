#pragma once
// Pre-order walk of the kit nodes below a node, without recursion: levels
// nest deeply enough that the walk should not lean on the call stack.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

// Nodes waiting to be walked, last in first out: in place for the few dozen
// of a usual search, so a search (some run every frame) allocates nothing;
// on the heap past that.
class LHSubtreeStack {
 public:
  void push(qw::Node* node) {
    if (spill_.empty() && size_ < local_.size())
      local_[size_++] = node;
    else
      spill_.push_back(node);  // the local part is full: everything here came after it
  }
  [[nodiscard]] bool empty() const { return size_ == 0 && spill_.empty(); }
  qw::Node* pop() {
    if (!spill_.empty()) {
      qw::Node* node = spill_.back();
      spill_.pop_back();
      return node;
    }
    return local_[--size_];
  }

 private:
  std::array<qw::Node*, 64> local_;
  std::size_t size_ = 0;
  std::vector<qw::Node*> spill_;
};

// The first kit node below `root` (not root itself) for which
// `match(node, protocol)` answers true; engine nodes that are not kit nodes
// are neither matched nor descended into. None for a null root.
template <class Match>
qw::Node* LHFindInSubtree(const qw::Node* root, Match match) {
  if (!root || root->getChildren().empty()) return nullptr;  // nothing to search
  LHSubtreeStack stack;
  // Children are pushed in reverse so the first child is handled first.
  const auto pushChildren = [&stack](const qw::Node* node) {
    const std::vector<qw::Node*>& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push(*it);
  };
  pushChildren(root);
  while (!stack.empty()) {
    qw::Node* child = stack.pop();
    const LHNodeProtocol* protocol = LHGetNodeProtocol(child);
    if (!protocol) continue;
    if (match(*child, *protocol)) return child;
    pushChildren(child);
  }
  return nullptr;
}
