/*
 * Runs a timed overlay that reports its outcome through one callback. update() adds up frame time
 * until the length is reached, while closing it or losing the scene ends it early; both ways meet
 * in finish(). done_ doubles as the running flag: once it is empty, further frames and a second
 * ending do nothing. The countdown line and the bar are both derived from elapsed_.
 */
#include "plugins/VideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Label.h"
#include "engine/Renderer.h"

namespace qw::plugin {

namespace {
constexpr double kTimeTolerance = 1e-6;  // seconds; frame sums must not cost a frame
constexpr float kBarHeight = 6.0f;       // points
constexpr float kBarMargin = 24.0f;      // points from the sides and the bottom
const qw::Color4B kBarTrackColor{60, 60, 70, 255};
const qw::Color4B kBarColor{240, 190, 40, 255};
constexpr float kTitleSize = 24.0f;      // points
constexpr float kCountdownSize = 18.0f;  // points
constexpr float kHintSize = 13.0f;       // points
}  // namespace

VideoOverlay* VideoOverlay::show(const std::string& title, float seconds, Done done) {
  VideoOverlay* overlay = createAutoreleased<VideoOverlay>(title, seconds, std::move(done));
  if (!overlay || !overlay->attachToRunningScene()) return nullptr;
  return overlay;
}

bool VideoOverlay::init(const std::string& title, float seconds, Done done) {
  // Written as a negation so that a NaN length is refused along with zero and negative ones.
  if (!PluginOverlay::init() || !(seconds > 0.0f)) return false;
  title_ = title;
  seconds_ = seconds;
  done_ = std::move(done);
  const Size& size = getContentSize();
  addText(title_, kTitleSize, qw::Vec2{size.width * 0.5f, size.height * 0.6f});
  countdown_ = addText("", kCountdownSize, qw::Vec2{size.width * 0.5f, size.height * 0.5f});
  addText("Closing it early earns nothing", kHintSize, qw::Vec2{size.width * 0.5f, size.height * 0.42f});
  refreshCountdown();
  scheduleUpdate();
  return true;
}

double VideoOverlay::getRemainingSeconds() const { return std::max(0.0, seconds_ - elapsed_); }

void VideoOverlay::update(float dt) {
  if (!done_) return;
  elapsed_ += dt;
  if (elapsed_ + kTimeTolerance >= seconds_) {
    finish(VideoOutcome::WatchedToEnd);
    return;
  }
  refreshCountdown();
}

void VideoOverlay::refreshCountdown() {
  // Rounds up, less the tolerance: 2.3 s left reads 3, and a remainder of 2.0000001 s from frame
  // sums reads 2, not 3. shownSeconds_ starts at -1, so the first call sets the text.
  const int remaining = static_cast<int>(std::ceil(getRemainingSeconds() - kTimeTolerance));
  if (remaining == shownSeconds_) return;
  shownSeconds_ = remaining;
  if (countdown_) countdown_->setString(getCountdownText());
}

std::string VideoOverlay::getCountdownText() const {
  return "Ends in " + std::to_string(std::max(shownSeconds_, 0)) + " s";
}

void VideoOverlay::finish(VideoOutcome outcome) {
  Done done = std::move(done_);
  // A moved-from std::function is left in an unspecified state, so it is emptied by hand before
  // anyone tests done_ again. This comes before dismiss(), which may lead back here.
  done_ = nullptr;
  if (!done) return;
  RefPtr<VideoOverlay> keepAlive(this);
  dismiss();
  done(outcome);
}

void VideoOverlay::detach() {
  done_ = nullptr;
  dismiss();
}

void VideoOverlay::draw(qw::Renderer& renderer, const qw::AffineTransform& nodeToWorld) {
  PluginOverlay::draw(renderer, nodeToWorld);
  const Size& size = getContentSize();
  const float width = size.width - 2.0f * kBarMargin;
  const qw::AffineTransform barToWorld =
      nodeToWorld * qw::AffineTransform::translation(kBarMargin, kBarMargin);
  renderer.drawColorRect(barToWorld, Size{width, kBarHeight}, kBarTrackColor);
  const double watched = seconds_ > 0.0 ? std::min(1.0, elapsed_ / seconds_) : 1.0;
  renderer.drawColorRect(barToWorld, Size{static_cast<float>(watched) * width, kBarHeight}, kBarColor);
}

}  // namespace qw::plugin
