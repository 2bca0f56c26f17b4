#pragma once
// The one object through which the screens reach the service plug-ins:
// analytics, the end-of-level screenshot, and rewarded videos, whose
// completion events it turns into one didFinshWatchingVideo(0) call on the
// screen that asked last. Video events come from three sources:
//
//   video plug-in A   availability changed      flag := available
//                     started, reward           nothing
//                     finished                  target->didFinshWatchingVideo(0)
//   video plug-in B   cache available, started  nothing
//                     viewed (complete)         if complete: the target's call
//                     finished                  the target's call
//                     reward                    nothing
//   rewarded plug-in  result code 8             the target's call (MyAdsListener)
//
// So a video of B watched to the end rewards twice, one closed early once.
// Every event arrives on the main thread; an event with no target is ignored.

#include <functional>
#include <string>

#include "engine/Node.h"
#include "plugins/ProtocolAds.h"
#include "plugins/ProtocolAnalytics.h"
#include "plugins/ProtocolVideoA.h"
#include "plugins/ProtocolVideoB.h"
#include "services/CBCallback.h"
#include "services/VideoTarget.h"

namespace quizway {

class SDKShared : public qw::Node, public qw::plugin::VideoAListener, public qw::plugin::VideoBListener {
 public:
  using CBCallback = iOSBridge::Callbacks::CBCallback;
  /// Reports whether the file was written and its full path.
  using ScreenshotDone = std::function<void(bool ok, const std::string& fullPath)>;
  /// Captures the screen into `fileName` (relative: the platform puts it in
  /// the writable folder) and reports through `done`, on the main thread.
  using ScreenCapture = std::function<void(const std::string& fileName, ScreenshotDone done)>;

  static constexpr const char* kVideoPluginAName = "VideoA";
  static constexpr const char* kVideoPluginBName = "VideoB";
  static constexpr const char* kPartnerAdsPluginName = "AdsPartner";
  static constexpr const char* kAnalyticsPluginName = "Analytics";
  static constexpr const char* kVideoPlacement = "video";
  static constexpr const char* kScreenshotNameFormat = "screen%i.jpg";

  [[nodiscard]] static SDKShared* getInstance();
  /// Tests only: the game keeps the facade for the life of the process.
  static void destroyInstance();

  void initSDKS();
  void logScreen(const std::string& name);
  void logEvent(const std::string& category, const std::string& action, const std::string& label, int value);
  void takeScreenshot();
  void OnScreenshotSaved(bool ok, const std::string& path);
  void showVideoAds(CBCallback* target);

  /// The capture takeScreenshot uses; an empty function restores the
  /// engine's (the renderer's capture of the next frame drawn).
  static void setScreenCapture(ScreenCapture capture);

  [[nodiscard]] static CBCallback* getVideoTarget() { return videoTarget_.get(); }
  [[nodiscard]] int getScreenshotCounter() const { return screenshotCounter_; }
  [[nodiscard]] const std::string& getLastScreenshotPath() const { return lastScreenshotPath_; }
  [[nodiscard]] bool isVideoAAvailable() const { return videoAAvailable_; }

  // Video plug-in A.
  void onVideoAvailabilityChanged(const qw::plugin::StringMap& info, bool available) override;
  void onVideoStarted(const qw::plugin::StringMap& info) override;
  void onVideoReward(const qw::plugin::StringMap& info, const std::string& currencyName, int amount,
                     bool success) override;
  void onVideoFinished(const qw::plugin::StringMap& info) override;
  // Video plug-in B.
  void onVideoCacheAvailable(const std::string& location) override;
  void onVideoStarted(const std::string& location) override;
  void onVideoViewed(const std::string& location, bool complete) override;
  void onVideoFinished(const std::string& location) override;
  void onVideoReward(const std::string& name) override;

  SDKShared() = default;

 protected:
  ~SDKShared() override;

 private:
  void rewardTarget();

  static VideoTarget videoTarget_;

  int screenshotCounter_ = 0;
  std::string lastScreenshotPath_;
  bool videoAAvailable_ = false;

  qw::plugin::ProtocolVideoA* videoA_ = nullptr;        // owned by the plug-in manager
  qw::plugin::ProtocolVideoB* videoB_ = nullptr;        // owned by the plug-in manager
  qw::plugin::ProtocolAds* partnerAds_ = nullptr;       // owned by the plug-in manager
  qw::plugin::ProtocolAnalytics* analytics_ = nullptr;  // owned by the plug-in manager
};

}  // namespace quizway
