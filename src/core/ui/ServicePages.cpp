/*
 * Builds page addresses by plain joining; ControlServerPage adds no separator, so its `path` must
 * begin with a slash.
 */
#include "core/ui/ServicePages.h"

namespace dezor {

Text LoginBannerAddress(const ServiceProfile& profile) {
  return u"http://" + HostAndPort(profile.BannerHost, profile.BannerPort) +
         u"/zelvoclient21/top.htm";
}

Text PurchasePageAddress(const ServiceProfile& profile) {
  return u"https://" + profile.ProductWebSite + u"/buy.html";
}

Text ControlServerPage(const Session& session, TextView path) {
  return u"http://" + session.ControlServerAddress + Text(path);
}

}  // namespace dezor
