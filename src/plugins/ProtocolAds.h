#pragma once
// The advert kind of plug-in: developer information, show and hide with an
// info map and a position code, results through a listener.

#include <string>

#include "plugins/PluginProtocol.h"

namespace qw::plugin {

using TAdsDeveloperInfo = StringMap;
using TAdsInfo = StringMap;

/// Result codes of the desktop advert plug-ins. Only kVideoCompleted means a
/// rewarded video was watched to its end.
enum AdsResultCode : int {
  kAdsReceived = 0,     // a video (or banner) has been loaded and can be shown
  kAdsShown = 1,        // it is on screen
  kAdsDismissed = 2,    // it has left the screen, for whatever reason
  kVideoSkipped = 3,    // closed by the player before its end
  kAdsNotReady = 4,     // asked to show with nothing loaded
  kAdsLoadFailed = 5,   // loading failed (no game id, no fill)
  kAdsUnsupported = 6,  // this plug-in does not show that kind of advert here
  kVideoCompleted = 8,  // a rewarded video was watched to the end
};

class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void onAdsResult(int code, const std::string& message) = 0;
};

class ProtocolAds : public PluginProtocol {
 public:
  using PluginProtocol::PluginProtocol;

  virtual void configDeveloperInfo(const TAdsDeveloperInfo& info) = 0;
  virtual void showAds(const TAdsInfo& info, int position) = 0;
  virtual void hideAds(const TAdsInfo& info) = 0;

  /// Not owned: the listener must outlive the plug-in or be replaced first.
  void setAdsListener(AdsListener* listener) { listener_ = listener; }
  [[nodiscard]] AdsListener* getAdsListener() const { return listener_; }

 protected:
  /// Delivers a result on the main thread to whichever listener is set then.
  void reportResult(int code, std::string message) const;
  /// Delivers a result now; for code already running on the main thread.
  void deliverResult(int code, const std::string& message) const {
    if (listener_) listener_->onAdsResult(code, message);
  }

 private:
  AdsListener* listener_ = nullptr;
};

}  // namespace qw::plugin
