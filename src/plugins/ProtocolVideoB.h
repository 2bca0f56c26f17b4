#pragma once
// Video advert plug-in B: caches videos per location, shows one, and reports
// start, the view (complete or not), finish and reward.

#include <string>

#include "plugins/PluginProtocol.h"

namespace qw::plugin {

class VideoBListener {
 public:
  virtual ~VideoBListener() = default;
  virtual void onVideoCacheAvailable(const std::string& location) = 0;
  virtual void onVideoStarted(const std::string& location) = 0;
  virtual void onVideoViewed(const std::string& location, bool complete) = 0;
  virtual void onVideoFinished(const std::string& location) = 0;
  virtual void onVideoReward(const std::string& name) = 0;
};

class ProtocolVideoB : public PluginProtocol {
 public:
  using PluginProtocol::PluginProtocol;

  virtual void initialise() = 0;
  virtual void show(const std::string& location) = 0;
  [[nodiscard]] virtual bool hasCachedVideo(const std::string& location) const = 0;

  /// Not owned: the listener must outlive the plug-in or be replaced first.
  void setListener(VideoBListener* listener) { listener_ = listener; }
  [[nodiscard]] VideoBListener* getListener() const { return listener_; }

 private:
  VideoBListener* listener_ = nullptr;
};

}  // namespace qw::plugin
