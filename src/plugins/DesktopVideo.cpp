/*
 * Runs one video at a time, either as an overlay or as a scripted outcome posted to the main
 * thread. Both ways end in finish, which frees the player and passes the outcome to the caller's
 * callback. The playing_ flag is set only once a video has really started, so a refused play
 * leaves the player free for the next.
 */
#include "plugins/DesktopVideo.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "plugins/PluginOptions.h"
#include "plugins/VideoOverlay.h"

namespace qw::plugin {

namespace {
constexpr float kMinimumSeconds = 1.0f;
constexpr float kMaximumSeconds = 60.0f;
}  // namespace

DesktopVideoSettings DesktopVideoSettings::fromOptions(const StringMap& options) {
  DesktopVideoSettings settings;
  const std::string mode = optionString(options, "mode", "overlay");
  if (mode == "watch") {
    settings.mode = VideoMode::WatchToEnd;
  } else if (mode == "close") {
    settings.mode = VideoMode::CloseEarly;
  } else if (mode == "none") {
    settings.mode = VideoMode::NoVideo;
  } else if (mode != "overlay") {
    qw::log("plug-in option \"mode\": \"%s\" is not overlay, watch, close or none; using overlay",
            mode.c_str());
  }
  settings.seconds = optionFloat(options, "seconds", kDefaultSeconds, kMinimumSeconds, kMaximumSeconds);
  return settings;
}

DesktopVideoPlayer::DesktopVideoPlayer() = default;

DesktopVideoPlayer::~DesktopVideoPlayer() {
  // The callback is dropped first, so nothing that happens while the overlay is detached can reach
  // the caller.
  done_ = nullptr;
  if (VideoOverlay* overlay = overlay_.get()) overlay->detach();
}

bool DesktopVideoPlayer::play(const DesktopVideoSettings& settings, const std::string& title, Done done) {
  if (playing_) return false;
  VideoOutcome scripted = VideoOutcome::WatchedToEnd;
  switch (settings.mode) {
    case VideoMode::Overlay: {
      VideoOverlay* overlay =
          VideoOverlay::show(title, settings.seconds, [this](VideoOutcome outcome) { finish(outcome); });
      if (!overlay) return false;
      playing_ = true;
      done_ = std::move(done);
      overlay_ = overlay;
      return true;
    }
    case VideoMode::WatchToEnd:
      scripted = VideoOutcome::WatchedToEnd;
      break;
    case VideoMode::CloseEarly:
      scripted = VideoOutcome::ClosedEarly;
      break;
    case VideoMode::NoVideo:
      return false;
  }
  playing_ = true;
  done_ = std::move(done);
  // The posted task may outlive the player. Its weak pointer expires with alive_, and the task
  // then leaves the dangling this untouched.
  std::weak_ptr<const bool> alive = alive_;
  qw::Director::getInstance().getScheduler()->performFunctionInMainThread([this, alive, scripted] {
    if (alive.lock()) finish(scripted);
  });
  return true;
}

void DesktopVideoPlayer::stop() {
  // A scripted run has no overlay, so stopping it does nothing and its set outcome still arrives.
  if (VideoOverlay* overlay = overlay_.get()) overlay->close();
}

void DesktopVideoPlayer::finish(VideoOutcome outcome) {
  // Ignores a second ending, so the callback can't run twice for one video.
  if (!playing_) return;
  playing_ = false;
  overlay_.reset();
  // The state is cleared and the callback moved to a local before it runs, so it may start another
  // video through play without its own storage being overwritten.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(outcome);
}

}  // namespace qw::plugin
