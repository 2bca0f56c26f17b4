#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Assert.h"
#include "engine/Node.h"

namespace qw {

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  QW_ASSERT(action && target, "an action needs an action and a target");
  // One action object runs on one node at a time: a second entry would step
  // it twice a frame, and the first to finish would stop it under the other.
  QW_ASSERT(!action || action->getTarget() == nullptr, "an action that is already running (run a clone)");
  auto [it, inserted] = targets_.try_emplace(target);
  if (inserted) {
    it->second.paused = paused;
    order_.push_back(target);
  }
  it->second.actions.push_back(Entry{RefPtr<Action>(action), currentFrame_, false});
  action->startWithTarget(target);
}

void ActionManager::update(float dt, uint64_t frameIndex) {
  currentFrame_ = frameIndex;
  updating_ = true;
  // Targets and actions may be added or removed by the actions themselves
  // (a call-back that runs another action), so loop by index on copies. The
  // copy reuses last frame's buffer: a fresh one each frame, as long as the
  // screen's animated nodes are many, was a steady churn of the allocator.
  // A nested update finds the buffer taken and makes its own.
  std::vector<Node*> targets;
  targets.swap(updateOrder_);
  targets.assign(order_.begin(), order_.end());
  for (Node* target : targets) {
    auto it = targets_.find(target);
    if (it == targets_.end() || it->second.paused) continue;
    for (size_t i = 0; i < it->second.actions.size(); ++i) {
      Entry& entry = it->second.actions[i];
      if (entry.removed || entry.addedFrame >= frameIndex) continue;
      RefPtr<Action> action = entry.action;  // keep alive through its step
      action->step(dt);
      // The step may have removed the target's actions or the target itself.
      auto again = targets_.find(target);
      if (again == targets_.end()) break;
      if (i < again->second.actions.size() && !again->second.actions[i].removed && action->isDone()) {
        again->second.actions[i].removed = true;
        action->stop();
      }
      it = again;
    }
  }
  updating_ = false;
  for (Node* target : targets) purge(target);
  targets.clear();
  if (targets.capacity() > updateOrder_.capacity()) targets.swap(updateOrder_);
}

void ActionManager::purge(Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  std::erase_if(it->second.actions, [](const Entry& e) { return e.removed; });
  if (it->second.actions.empty()) {
    targets_.erase(it);
    std::erase(order_, target);
  }
}

void ActionManager::removeAction(Action* action) {
  for (auto& [target, element] : targets_) {
    for (Entry& entry : element.actions) {
      if (entry.action.get() == action && !entry.removed) {
        entry.removed = true;
        action->stop();
        if (!updating_) purge(const_cast<Node*>(target));
        return;
      }
    }
  }
}

void ActionManager::removeMatching(Node* target, std::optional<int> tag, bool firstOnly) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  for (Entry& entry : it->second.actions) {
    if (entry.removed || (tag && entry.action->getTag() != *tag)) continue;
    entry.removed = true;
    entry.action->stop();
    if (firstOnly) break;
  }
  if (!updating_) purge(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) { removeMatching(target, std::nullopt, false); }

void ActionManager::removeActionByTag(int tag, Node* target) { removeMatching(target, tag, true); }

void ActionManager::removeAllActionsByTag(int tag, Node* target) { removeMatching(target, tag, false); }

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return nullptr;
  for (const Entry& entry : it->second.actions) {
    if (!entry.removed && entry.action->getTag() == tag) return entry.action.get();
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.actions.begin(), it->second.actions.end(),
                                           [](const Entry& e) { return !e.removed; }));
}

void ActionManager::pauseTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = false;
}

}  // namespace qw
