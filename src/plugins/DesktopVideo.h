#pragma once
// How the desktop video plug-ins play a video: on screen as a countdown
// overlay a player can close early, or scripted (for tests and headless runs).
//
// Options read by every video plug-in:
//   "mode"     "overlay" (default), "watch" (ends as watched), "close" (ends as
//              closed early), "none" (no video to show)
//   "seconds"  length of an overlay video, 1 to 60 (default 5)

#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "plugins/PluginParam.h"
#include "plugins/VideoOverlay.h"

namespace qw::plugin {

enum class VideoMode { Overlay, WatchToEnd, CloseEarly, NoVideo };

struct DesktopVideoSettings {
  static constexpr float kDefaultSeconds = 5.0f;  // long enough to read, short enough to sit through

  VideoMode mode = VideoMode::Overlay;
  float seconds = kDefaultSeconds;

  [[nodiscard]] static DesktopVideoSettings fromOptions(const StringMap& options);
};

/// Plays one video at a time. When play() answers true, `done` runs exactly
/// once, on the main thread, never inside play(): at the end of the overlay,
/// or at the end of the next frame for the scripted modes. Destroying the
/// player drops a pending `done` and takes its overlay off the screen.
class DesktopVideoPlayer {
 public:
  using Done = std::function<void(VideoOutcome)>;

  DesktopVideoPlayer();
  ~DesktopVideoPlayer();
  DesktopVideoPlayer(const DesktopVideoPlayer&) = delete;
  DesktopVideoPlayer& operator=(const DesktopVideoPlayer&) = delete;

  /// False (and `done` is never called) when nothing can be shown: another
  /// video is playing, the mode is "none", or no scene runs to show it over.
  bool play(const DesktopVideoSettings& settings, const std::string& title, Done done);
  /// Ends a playing overlay as closed early.
  void stop();
  [[nodiscard]] bool isPlaying() const { return playing_; }
  /// The overlay on screen, if any (tests press its close box).
  [[nodiscard]] VideoOverlay* getOverlay() const { return overlay_.get(); }

 private:
  void finish(VideoOutcome outcome);

  bool playing_ = false;
  Done done_;
  WeakPtr<VideoOverlay> overlay_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace qw::plugin
