#pragma once
// The continue offer over a lost play: a countdown of 125 frames during which
// the player may pay 2^offer gems, or (on the first two offers of a play)
// promise to watch a rewarded video on the next result screen. When the
// countdown runs out the play ends.

#include <memory>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "panels/OverlayPanel.h"

class DeathTimerHost;
class LHScene;
namespace qw {
class Node;
class ProgressTimer;
class Label;
}  // namespace qw

class DeathTimer {
 public:
  static constexpr float kStepPercent = 0.8f;  // per frame: 125 frames, about 2.1 s
  static constexpr int kMaxVideoOffer = 2;     // later offers of a play show no video button
  static constexpr float kGameOverDelay = 1.3f;

  /// Builds and shows the offer over `hostScene` for `game` (the same screen
  /// seen as the play). `offerNumber` is 1 for a play's first offer. The
  /// answer stays valid until the panel has removed itself; the opener keeps
  /// no reference.
  static DeathTimer* open(LHScene* hostScene, DeathTimerHost* game, int offerNumber);

  /// 2 to the power of the offer number.
  [[nodiscard]] static int priceFor(int offerNumber);

  void handleNodesAtLocation(qw::Vec2 location);
  bool isButton(qw::Vec2 point, const char* name);
  void countdownScheduler();
  void playAgain();
  void closeLayer();
  void endChild();

  [[nodiscard]] float getRemaining() const { return remaining_; }
  [[nodiscard]] int getPrice() const { return price_; }
  [[nodiscard]] bool isClosing() const { return overlay_.isClosing(); }
  [[nodiscard]] qw::Node* getAsset() const;

  /// The panel's look and place among the overlay panels.
  [[nodiscard]] static quizway::OverlayStyle style();

 private:
  DeathTimer(LHScene* hostScene, DeathTimerHost* game);
  bool build(int offerNumber);
  void addCaption(qw::Node* button, const char* textKey);

  quizway::OverlayPanel overlay_;
  std::weak_ptr<DeathTimer> self_;
  DeathTimerHost* game_ = nullptr;  // the host scene itself: checked through its weak link
  qw::WeakPtr<qw::Ref> gameAlive_;
  qw::ProgressTimer* countdown_ = nullptr;  // in the asset's tree
  float remaining_ = 100.0f;
  int price_ = 2;
  bool finished_ = false;  // paid, promised or run out: the countdown is over
};
