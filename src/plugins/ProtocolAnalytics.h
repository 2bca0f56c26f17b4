#pragma once
// The analytics kind of plug-in: a session, screen views and events.

#include <string>

#include "plugins/PluginProtocol.h"

namespace qw::plugin {

class ProtocolAnalytics : public PluginProtocol {
 public:
  using PluginProtocol::PluginProtocol;

  virtual void startSession() = 0;
  virtual void stopSession() = 0;
  virtual void logScreen(const std::string& name) = 0;
  virtual void logEvent(const std::string& category, const std::string& action, const std::string& label,
                        int value) = 0;
};

}  // namespace qw::plugin
