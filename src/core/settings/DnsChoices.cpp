#include "core/settings/DnsChoices.h"

namespace dezor {

TextView PublicDnsServers(int choice) {
  switch (choice) {
    case 2:
      return u"8.8.8.8,8.8.4.4";  // Google
    case 3:
      return u"223.5.5.5,223.6.6.6";  // Ali
    case 4:
      return u"208.67.222.222,208.67.220.220";  // OpenDNS
    case 5:
      return u"114.114.114.119,114.114.115.119";  // the filtering resolver
    default:
      return {};
  }
}

}  // namespace dezor
