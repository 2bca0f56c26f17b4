#pragma once
// The local games service's own screen: a title and a list of lines over the
// game, closed with its close box.

#include "plugins/GamesServiceScreens.h"
#include "plugins/PluginOverlay.h"

namespace qw::plugin {

class ServiceOverlay : public PluginOverlay {
 public:
  /// Lines that fit below the title at the design height; the rest is cut
  /// with a last line saying how many more there are.
  static constexpr int kMaximumLines = 20;

  /// Shown on the running scene, or null when no scene runs.
  static ServiceOverlay* show(const ServiceScreenContent& content);
  bool init(const ServiceScreenContent& content);

  [[nodiscard]] const ServiceScreenContent& getContent() const { return content_; }

 private:
  ServiceScreenContent content_;
};

}  // namespace qw::plugin
