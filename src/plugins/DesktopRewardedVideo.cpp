/*
 * Plays rewarded videos on the desktop and reports each stage as an advert result. A load finishes
 * in a posted task that sets loaded_, which showing requires; the player then calls back with the
 * outcome. loaded_ is not cleared by a showing, so one load serves any number of videos.
 */
#include "plugins/DesktopRewardedVideo.h"

namespace qw::plugin {

using Type = PluginParam::Type;

DesktopRewardedVideo::DesktopRewardedVideo(std::string name) : ProtocolAds(std::move(name)) {
  registerFunction("loadAds", {Type::String}, std::nullopt, [this](const PluginParams& params) {
    loadAds(params[0].asString());
    return std::nullopt;
  });
  registerFunction("canShow", {}, Type::Bool, [this](const PluginParams&) -> std::optional<PluginParam> {
    return PluginParam(loaded_ && !player_.isPlaying());
  });
}

void DesktopRewardedVideo::configure(const StringMap& options) {
  settings_ = DesktopVideoSettings::fromOptions(options);
}

void DesktopRewardedVideo::loadAds(const std::string& gameId) {
  if (gameId.empty()) {
    reportResult(kAdsLoadFailed, "no game id");
    return;
  }
  gameId_ = gameId;
  // The new game id is kept even when a load is pending or done, but no second load is queued.
  if (loading_ || loaded_) return;
  loading_ = true;
  // Loading takes until the next frame, as a download would take a while.
  postToMainThread([this] {
    loading_ = false;
    // The mode is read when the task runs. A failure leaves both flags false, so loadAds can be
    // tried again.
    if (settings_.mode == VideoMode::NoVideo) {
      deliverResult(kAdsLoadFailed, "no video to show");
      return;
    }
    loaded_ = true;
    deliverResult(kAdsReceived, "video ready");
  });
}

void DesktopRewardedVideo::showAds(const TAdsInfo& info, int position) {
  (void)position;  // a full-screen video has no position
  // Recorded before the checks, so a refused request is remembered too.
  lastShowInfo_ = info;
  if (!loaded_ || player_.isPlaying()) {
    reportResult(kAdsNotReady, loaded_ ? "a video is already showing" : "no video loaded");
    return;
  }
  if (!player_.play(settings_, "Rewarded video", [this](VideoOutcome outcome) { onVideoEnded(outcome); })) {
    reportResult(kAdsNotReady, "nothing to show the video over");
    return;
  }
  // play never runs its callback before returning, so this result is reported ahead of the
  // completed or skipped one.
  reportResult(kAdsShown, "video shown");
}

void DesktopRewardedVideo::hideAds(const TAdsInfo& info) {
  (void)info;
  player_.stop();
}

void DesktopRewardedVideo::onVideoEnded(VideoOutcome outcome) {
  if (outcome == VideoOutcome::WatchedToEnd) {
    reportResult(kVideoCompleted, "video watched to the end");
  } else {
    reportResult(kVideoSkipped, "video closed early");
  }
  reportResult(kAdsDismissed, "video closed");
}

}  // namespace qw::plugin
