#pragma once
// The wrapper around the two advert plug-ins: "AdsAdmob" (configured, never
// asked to show anything) and "AdsUnity" (rewarded videos). Only the services
// facade calls it.

#include <memory>
#include <string>

#include "plugins/ProtocolAds.h"
#include "services/CBCallback.h"
#include "services/VideoTarget.h"

namespace quizway {

/// Hears the rewarded-video plug-in's results; a result code 8 (the video was
/// watched) is passed to the screen that asked for the video.
class MyAdsListener : public qw::plugin::AdsListener {
 public:
  static constexpr int kWatchedCode = 8;

  void setTarget(iOSBridge::Callbacks::CBCallback* target) { target_.set(target); }
  [[nodiscard]] iOSBridge::Callbacks::CBCallback* getTarget() const { return target_.get(); }
  void onAdsResult(int code, const std::string& message) override;

 private:
  VideoTarget target_;
};

class AdsHelper {
 public:
  static constexpr const char* kBannerPluginName = "AdsAdmob";
  static constexpr const char* kRewardedPluginName = "AdsUnity";

  [[nodiscard]] static AdsHelper* getInstance();
  /// Tests only: the game keeps the wrapper for the life of the process.
  static void destroyInstance();

  /// Loads and configures both plug-ins; called once by SDKShared::initSDKS.
  void loadPlugin();
  void loadAdsUnity(const std::string& gameId);
  [[nodiscard]] bool canShowAdsUnity();
  void showAdsUnity(const std::string& gamerSid, const std::string& zoneId, const std::string& rewardItemKey);

  /// Null until loadPlugin().
  [[nodiscard]] MyAdsListener* getListener() const { return listener_.get(); }
  [[nodiscard]] qw::plugin::ProtocolAds* getBannerPlugin() const { return bannerPlugin_; }
  [[nodiscard]] qw::plugin::ProtocolAds* getRewardedPlugin() const { return rewardedPlugin_; }

 private:
  AdsHelper() = default;

  std::unique_ptr<MyAdsListener> listener_;
  qw::plugin::ProtocolAds* bannerPlugin_ = nullptr;    // owned by the plug-in manager
  qw::plugin::ProtocolAds* rewardedPlugin_ = nullptr;  // owned by the plug-in manager
};

}  // namespace quizway
