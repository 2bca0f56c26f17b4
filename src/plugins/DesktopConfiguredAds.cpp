/*
 * Answers a request to show an advert with an unsupported result, whatever was asked.
 */
#include "plugins/DesktopConfiguredAds.h"

namespace qw::plugin {

void DesktopConfiguredAds::showAds(const TAdsInfo& info, int position) {
  (void)info;
  (void)position;
  reportResult(kAdsUnsupported, "adverts of this kind are not shown on the desktop");
}

}  // namespace qw::plugin
