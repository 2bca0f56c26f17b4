/*
 * Offers video adverts to a listener, with availability deciding whether one may be shown. The
 * flag changes at once, while the listener hears of it and of the video's stages through tasks
 * posted to the main thread. A successful show withdraws availability, and the end of the video
 * restores it if reloading is on.
 */
#include "plugins/DesktopVideoA.h"

#include "engine/Log.h"
#include "plugins/PluginOptions.h"

namespace qw::plugin {

DesktopVideoA::DesktopVideoA(std::string name) : ProtocolVideoA(std::move(name)) {}

void DesktopVideoA::configure(const StringMap& options) {
  settings_ = DesktopVideoSettings::fromOptions(options);
  // Mode "none" wins: even with "available" true the result is false.
  initiallyAvailable_ = optionBool(options, "available", true) && settings_.mode != VideoMode::NoVideo;
  reload_ = optionBool(options, "reload", true);
}

void DesktopVideoA::initialise() {
  if (initiallyAvailable_) announceAvailability(true);
}

void DesktopVideoA::announceAvailability(bool available) {
  available_ = available;
  postToMainThread([this, available] {
    if (VideoAListener* listener = getListener())
      listener->onVideoAvailabilityChanged({{"placement", "video"}}, available);
  });
}

void DesktopVideoA::show(const std::string& placement) {
  if (!available_ || player_.isPlaying()) {
    qw::log("plug-in %s: no video available for placement \"%s\"", getPluginName().c_str(),
            placement.c_str());
    return;
  }
  const bool playing = player_.play(settings_, "Video advert", [this, placement](VideoOutcome outcome) {
    onVideoEnded(placement, outcome);
  });
  if (!playing) {
    qw::log("plug-in %s: nothing to show the video over", getPluginName().c_str());
    return;
  }
  // Withdrawn only after play succeeded, so a video that could not start stays available.
  announceAvailability(false);
  postToMainThread([this, placement] {
    if (VideoAListener* listener = getListener()) listener->onVideoStarted({{"placement", placement}});
  });
}

void DesktopVideoA::onVideoEnded(const std::string& placement, VideoOutcome outcome) {
  const bool watched = outcome == VideoOutcome::WatchedToEnd;
  const StringMap info{{"placement", placement}, {"state", watched ? "completed" : "skipped"}};
  postToMainThread([this, info, watched] {
    if (VideoAListener* listener = getListener()) {
      // A skipped video is reported here as well, with amount 0 and false; a watched one gives 1
      // and true.
      listener->onVideoReward(info, kCurrencyName, watched ? kRewardAmount : 0, watched);
      listener->onVideoFinished(info);
    }
  });
  // Queued after the reward and finish task. Without reloading, available_ stays false until
  // announceAvailability(true) is called from elsewhere.
  if (reload_ && settings_.mode != VideoMode::NoVideo) announceAvailability(true);
}

}  // namespace qw::plugin
