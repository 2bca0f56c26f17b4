#pragma once
// The desktop stand-in for a video advert: a full-screen overlay that counts
// down a few seconds. It ends as watched when the count reaches zero and as
// closed early when the player taps the close box first (or the scene under
// it goes away). Like a real video it stands still while the game is in the
// background, since it counts frames of the game's own clock.

#include <functional>
#include <string>

#include "plugins/PluginOverlay.h"

namespace qw::plugin {

enum class VideoOutcome { WatchedToEnd, ClosedEarly };

class VideoOverlay : public PluginOverlay {
 public:
  using Done = std::function<void(VideoOutcome)>;

  /// Shown on the running scene, or null when no scene runs. `done` runs once.
  static VideoOverlay* show(const std::string& title, float seconds, Done done);
  bool init(const std::string& title, float seconds, Done done);

  [[nodiscard]] double getRemainingSeconds() const;
  [[nodiscard]] const std::string& getTitle() const { return title_; }
  /// What the countdown line reads now ("Ends in 3 s").
  [[nodiscard]] std::string getCountdownText() const;
  /// Off the screen without reporting anything.
  void detach();

  void update(float dt) override;
  void draw(qw::Renderer& renderer, const qw::AffineTransform& nodeToWorld) override;

 protected:
  void onClosed() override { finish(VideoOutcome::ClosedEarly); }
  void onLostScene() override { finish(VideoOutcome::ClosedEarly); }

 private:
  void finish(VideoOutcome outcome);
  void refreshCountdown();

  std::string title_;
  double seconds_ = 0.0;
  double elapsed_ = 0.0;  // double: 300 frames of 1/60 s must sum to exactly 5 s
  int shownSeconds_ = -1;
  Done done_;
  qw::Label* countdown_ = nullptr;  // a child; the overlay holds it
};

}  // namespace qw::plugin
