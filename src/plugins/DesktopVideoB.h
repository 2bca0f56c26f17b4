#pragma once
// "VideoB" on the desktop: video advert plug-in B.
//
// [X] initialise(): reports a cached video at the end of the next frame
//     (option "cached", default true; mode "none" caches nothing)
// [X] show(location): started, viewed (complete = watched to the end), a
//     reward when complete, finished; then the next video is cached again
// [X] show() with nothing cached does nothing: no event arrives
//
// Options: those of DesktopVideo.h, plus "cached".

#include <string>

#include "plugins/DesktopVideo.h"
#include "plugins/ProtocolVideoB.h"

namespace qw::plugin {

class DesktopVideoB : public ProtocolVideoB {
 public:
  static constexpr const char* kRewardName = "video";

  explicit DesktopVideoB(std::string name);

  void configure(const StringMap& options) override;
  void initialise() override;
  void show(const std::string& location) override;
  [[nodiscard]] bool hasCachedVideo(const std::string& location) const override;

  [[nodiscard]] DesktopVideoPlayer& getPlayer() { return player_; }

 private:
  void cache(const std::string& location);
  void onVideoEnded(const std::string& location, VideoOutcome outcome);

  DesktopVideoSettings settings_;
  bool cacheAtStart_ = true;
  bool cached_ = false;
  DesktopVideoPlayer player_;
};

}  // namespace qw::plugin
