#pragma once
// Addresses of the service's web pages that the windows show or open.
#include "core/base/Text.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"

namespace dezor {

// The login window's banner: "http://" + banner host:port + "/zelvoclient21/top.htm".
Text LoginBannerAddress(const ServiceProfile& profile);

// The purchase page of the product web site: "https://" + site + "/buy.html".
Text PurchasePageAddress(const ServiceProfile& profile);

// A page of the control server: "http://" + ControlServerAddress + `path`.
Text ControlServerPage(const Session& session, TextView path);

}  // namespace dezor
