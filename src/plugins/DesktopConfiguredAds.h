#pragma once
// "AdsAdmob" and "AdsPartner" on the desktop: advert networks the game only
// configures. They keep their developer information and show nothing.
//
// [X] configDeveloperInfo keeps the map (readable for checks)
// [X] showAds answers kAdsUnsupported: no banners or full-screen adverts here
// [ ] no advert is ever drawn

#include <string>

#include "plugins/ProtocolAds.h"

namespace qw::plugin {

class DesktopConfiguredAds : public ProtocolAds {
 public:
  using ProtocolAds::ProtocolAds;

  void configDeveloperInfo(const TAdsDeveloperInfo& info) override { developerInfo_ = info; }
  void showAds(const TAdsInfo& info, int position) override;
  void hideAds(const TAdsInfo& info) override { (void)info; }

  [[nodiscard]] const TAdsDeveloperInfo& getDeveloperInfo() const { return developerInfo_; }

 private:
  TAdsDeveloperInfo developerInfo_;
};

}  // namespace qw::plugin
