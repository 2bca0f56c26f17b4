#pragma once
// "VideoA" on the desktop: video advert plug-in A.
//
// [X] initialise(): announces availability at the end of the next frame
//     (option "available", default true)
// [X] show(placement): started, reward (success = watched to the end),
//     finished ("state": "completed" or "skipped"); availability turns false
//     while the video shows and is announced again afterwards (option
//     "reload", default true)
// [X] show() with nothing available does nothing, as the real plug-in does
// [X] announceAvailability(bool): scripts an availability event (tests)
//
// Options: those of DesktopVideo.h, plus "available" and "reload".

#include <string>

#include "plugins/DesktopVideo.h"
#include "plugins/ProtocolVideoA.h"

namespace qw::plugin {

class DesktopVideoA : public ProtocolVideoA {
 public:
  static constexpr const char* kCurrencyName = "coins";
  static constexpr int kRewardAmount = 1;

  explicit DesktopVideoA(std::string name);

  void configure(const StringMap& options) override;
  void initialise() override;
  void show(const std::string& placement) override;
  [[nodiscard]] bool isAvailable() const override { return available_; }

  /// Sets availability and tells the listener at the end of the next frame.
  void announceAvailability(bool available);
  [[nodiscard]] DesktopVideoPlayer& getPlayer() { return player_; }

 private:
  void onVideoEnded(const std::string& placement, VideoOutcome outcome);

  DesktopVideoSettings settings_;
  bool initiallyAvailable_ = true;
  bool reload_ = true;
  bool available_ = false;
  DesktopVideoPlayer player_;
};

}  // namespace qw::plugin
