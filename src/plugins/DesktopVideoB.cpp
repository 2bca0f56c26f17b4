/*
 * Keeps at most one video ready, marked by cached_: cache() raises the flag, show() uses it up
 * once the player has started, and onVideoEnded() raises it again. Listener events are posted to
 * the main thread, and the listener is looked up when the event runs, not when it is posted.
 * configure() has to come before initialise(), which reads the option stored there.
 */
#include "plugins/DesktopVideoB.h"

#include "engine/Log.h"
#include "plugins/PluginOptions.h"

namespace qw::plugin {

namespace {
constexpr const char* kDefaultLocation = "video";
}

DesktopVideoB::DesktopVideoB(std::string name) : ProtocolVideoB(std::move(name)) {}

void DesktopVideoB::configure(const StringMap& options) {
  settings_ = DesktopVideoSettings::fromOptions(options);
  cacheAtStart_ = optionBool(options, "cached", true);
}

void DesktopVideoB::initialise() {
  if (cacheAtStart_) cache(kDefaultLocation);
}

bool DesktopVideoB::hasCachedVideo(const std::string& location) const {
  (void)location;  // every location shares the one desktop video
  return cached_;
}

void DesktopVideoB::cache(const std::string& location) {
  // With mode NoVideo the flag stays false, so show() refuses too.
  if (settings_.mode == VideoMode::NoVideo) return;
  cached_ = true;
  postToMainThread([this, location] {
    if (VideoBListener* listener = getListener()) listener->onVideoCacheAvailable(location);
  });
}

void DesktopVideoB::show(const std::string& location) {
  if (!cached_ || player_.isPlaying()) {
    qw::log("plug-in %s: no video cached for \"%s\"", getPluginName().c_str(), location.c_str());
    return;
  }
  const bool playing = player_.play(
      settings_, "Video advert", [this, location](VideoOutcome outcome) { onVideoEnded(location, outcome); });
  if (!playing) {
    qw::log("plug-in %s: nothing to show the video over", getPluginName().c_str());
    return;
  }
  // Cleared only after the player has started, so a failed start leaves the video for another
  // show().
  cached_ = false;
  postToMainThread([this, location] {
    if (VideoBListener* listener = getListener()) listener->onVideoStarted(location);
  });
}

void DesktopVideoB::onVideoEnded(const std::string& location, VideoOutcome outcome) {
  const bool complete = outcome == VideoOutcome::WatchedToEnd;
  postToMainThread([this, location, complete] {
    VideoBListener* listener = getListener();
    if (!listener) return;
    listener->onVideoViewed(location, complete);
    if (complete) listener->onVideoReward(kRewardName);
    listener->onVideoFinished(location);
  });
  // Runs for every outcome, so a video broken off early is replaced as well.
  cache(location);
}

}  // namespace qw::plugin
