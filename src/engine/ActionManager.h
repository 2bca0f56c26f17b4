#pragma once
// Keeps the running actions of every node, steps them once a frame and removes
// them when done. A node's actions stay in the order they were run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace qw {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  /// `frameIndex` is the frame being run: actions added during an earlier
  /// frame step now, actions added during this frame wait for the next.
  void update(float dt, uint64_t frameIndex);

  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
  [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

 private:
  struct Entry {
    RefPtr<Action> action;
    uint64_t addedFrame;
    bool removed;
  };
  struct Element {
    std::vector<Entry> actions;
    bool paused = false;
  };

  void purge(Node* target);
  // Stops the target's live actions with `tag` (any tag when empty), only the first one when asked.
  void removeMatching(Node* target, std::optional<int> tag, bool firstOnly);

  std::unordered_map<const Node*, Element> targets_;
  std::vector<Node*> order_;        // stable iteration order: first action first
  std::vector<Node*> updateOrder_;  // update's copy of order_, kept for its capacity
  uint64_t currentFrame_ = 0;
  bool updating_ = false;
};

}  // namespace qw
