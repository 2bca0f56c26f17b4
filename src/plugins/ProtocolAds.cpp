/*
 * Queues advert results as events, which are dropped if the plug-in is destroyed first.
 */
#include "plugins/ProtocolAds.h"

namespace qw::plugin {

void ProtocolAds::reportResult(int code, std::string message) const {
  postToMainThread([this, code, message = std::move(message)] { deliverResult(code, message); });
}

}  // namespace qw::plugin
