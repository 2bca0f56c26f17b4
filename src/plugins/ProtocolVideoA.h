#pragma once
// Video advert plug-in A: announces when a video is available, shows one for
// a placement, and reports start, reward and finish. The reward event carries
// whether the view earned it; the finish event comes for every shown video.

#include <string>

#include "plugins/PluginProtocol.h"

namespace qw::plugin {

class VideoAListener {
 public:
  virtual ~VideoAListener() = default;
  virtual void onVideoAvailabilityChanged(const StringMap& info, bool available) = 0;
  virtual void onVideoStarted(const StringMap& info) = 0;
  virtual void onVideoReward(const StringMap& info, const std::string& currencyName, int amount,
                             bool success) = 0;
  virtual void onVideoFinished(const StringMap& info) = 0;
};

class ProtocolVideoA : public PluginProtocol {
 public:
  using PluginProtocol::PluginProtocol;

  /// Starts loading; availability is announced later through the listener.
  virtual void initialise() = 0;
  virtual void show(const std::string& placement) = 0;
  [[nodiscard]] virtual bool isAvailable() const = 0;

  /// Not owned: the listener must outlive the plug-in or be replaced first.
  void setListener(VideoAListener* listener) { listener_ = listener; }
  [[nodiscard]] VideoAListener* getListener() const { return listener_; }

 private:
  VideoAListener* listener_ = nullptr;
};

}  // namespace qw::plugin
