#pragma once
// The pause of a play: everything of the screen stands still (clock marker,
// car, character, timers, panels) under a dark layer that says so, until the
// player goes on with Space or a tap. The layer is opaque: with the clock
// stopped, a statement that stayed readable could be thought over for as
// long as the player liked.
//
// [X] actions, scheduled callbacks and listeners of every node of the screen
//     are paused, except the subtree the caller keeps awake (its own keys);
//     nodes that were paused already stay paused after resuming
// [X] effects are paused with the screen; music plays on
// [X] the overlay swallows every touch; a tap on it resumes
// [ ] nothing is saved: a pause does not survive leaving the screen

#include <vector>

#include "engine/LayerColor.h"
#include "engine/Ref.h"

class LHScene;
namespace qw {
class Label;
}

namespace quizway {

class PauseOverlay : public qw::LayerColor {
 public:
  static constexpr const char* kName = "pauseOverlay";
  static constexpr const char* kTitleName = "pauseTitle";
  static constexpr const char* kHintName = "pauseHint";
  static constexpr int kZOrder = 1000;  // over the screen's panels and hint hand
  static constexpr uint8_t kOpacity = 255;

  /// Pauses `screen` (all but `keepAwake` and its children) and shows the
  /// overlay on its UI layer. False when it is already paused.
  static bool pause(LHScene* screen, qw::Node* keepAwake);
  /// Resumes what pause stopped and removes the overlay. False when the
  /// screen was not paused.
  static bool resume(LHScene* screen);
  [[nodiscard]] static bool isPaused(LHScene* screen);
  [[nodiscard]] static PauseOverlay* find(LHScene* screen);

  [[nodiscard]] qw::Label* getTitle() const { return title_; }
  [[nodiscard]] qw::Label* getHint() const { return hint_; }

  PauseOverlay() = default;

 private:
  bool build(LHScene* screen);
  void pauseTree(qw::Node* node, const qw::Node* keepAwake);
  void resumeAll();

  qw::WeakPtr<LHScene> screen_;
  std::vector<qw::WeakPtr<qw::Node>> paused_;
  qw::Label* title_ = nullptr;  // children of this overlay
  qw::Label* hint_ = nullptr;
};

}  // namespace quizway
