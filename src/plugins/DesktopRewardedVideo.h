#pragma once
// "AdsUnity" on the desktop: a rewarded video shown as a countdown overlay.
//
// [X] "loadAds"(string game id): loads asynchronously; result kAdsReceived, or
//     kAdsLoadFailed for an empty game id or with mode "none"
// [X] "canShow"() → bool: loaded and not already showing
// [X] showAds: kAdsShown, then kVideoCompleted and kAdsDismissed when watched
//     to the end, or kVideoSkipped and kAdsDismissed when closed early;
//     kAdsNotReady when nothing is loaded. Another video is ready right after.
// [X] hideAds closes a video being shown (as closed early)
// [ ] no banners, no interstitials
//
// Options: those of DesktopVideo.h.

#include <string>

#include "plugins/DesktopVideo.h"
#include "plugins/ProtocolAds.h"

namespace qw::plugin {

class DesktopRewardedVideo : public ProtocolAds {
 public:
  explicit DesktopRewardedVideo(std::string name);

  void configure(const StringMap& options) override;
  void configDeveloperInfo(const TAdsDeveloperInfo& info) override { developerInfo_ = info; }
  void showAds(const TAdsInfo& info, int position) override;
  void hideAds(const TAdsInfo& info) override;

  [[nodiscard]] bool isLoaded() const { return loaded_; }
  [[nodiscard]] const std::string& getGameId() const { return gameId_; }
  [[nodiscard]] const TAdsDeveloperInfo& getDeveloperInfo() const { return developerInfo_; }
  [[nodiscard]] const TAdsInfo& getLastShowInfo() const { return lastShowInfo_; }
  [[nodiscard]] DesktopVideoPlayer& getPlayer() { return player_; }

 private:
  void loadAds(const std::string& gameId);
  void onVideoEnded(VideoOutcome outcome);

  DesktopVideoSettings settings_;
  TAdsDeveloperInfo developerInfo_;
  TAdsInfo lastShowInfo_;
  std::string gameId_;
  bool loaded_ = false;
  bool loading_ = false;
  DesktopVideoPlayer player_;
};

}  // namespace qw::plugin
